// Camera: picking rays and projecting points agree with the view and projection matrices.
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/math/rotation.h"
#include "tests/engine/camera/camera_fixture.h"

namespace {

using engine::Camera;
using engine::Mat4;
using engine::Ray;
using engine::SceneNode;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using fixtures::ExpectNear;

// Checks the camera's screen functions against its matrices and against the axes of its node.
// Points go from the screen into the world as rays and back through WorldToScreenPoint, or through
// the inverse matrices in Unproject, and the two routes must agree. The tests read the camera
// straight after setting it up and run no frames, so results follow from its current state alone.
constexpr Vec2 SCREEN{800.0f, 600.0f};

class CameraTest : public camera_test::CameraFixture {
protected:
    // The camera stands off the origin and is turned about three axes, so a swapped axis, a wrong
    // sign or a missing translation changes the results.
    CameraTest() {
        mainNode->SetPosition({1, 2, 3});
        mainNode->SetRotation(engine::QuatFromEuler({20, 35, 10}));
        mainCamera->SetFieldOfView(50.0f);
        mainCamera->SetClipPlanes(0.5f, 100.0f);
    }

    // The world point of normalised device coordinates, through the inverse matrices.
    Vec3 Unproject(Vec3 ndc) const {
        // Projection times view takes world points to clip space, so the inverse of that product
        // goes straight back to the world.
        const Mat4 clipToWorld = glm::inverse(mainCamera->ProjectionMatrix(SCREEN.x / SCREEN.y) *
                                              mainCamera->ViewMatrix());
        const Vec4 world = clipToWorld * Vec4(ndc, 1.0f);
        // The inverse projection leaves w different from 1; dividing by it gives the actual point.
        return Vec3(world) / world.w;
    }
};

TEST_F(CameraTest, CentreRayIsTheCameraForward) {
    const Ray ray = mainCamera->ScreenPointToRay(SCREEN * 0.5f, SCREEN);
    ExpectNear(ray.direction, mainNode->Forward(), 1e-5f);
    // The near plane is at 0.5, so rays start half a unit in front of the node and not at its
    // position.
    ExpectNear(ray.origin, mainNode->Position() + mainNode->Forward() * 0.5f, 1e-5f,
               "starts on the near plane");
}

TEST_F(CameraTest, CornerRaysRunAlongTheFrustumEdges) {
    // Screen origin bottom-left: (0, 0) is NDC (-1, -1).
    const Vec2 corners[] = {{0, 0}, {SCREEN.x, 0}, {0, SCREEN.y}, SCREEN};
    for (const Vec2 corner : corners) {
        // Maps pixels to -1..1: the corner (800, 0) becomes (1, -1). Depth -1 is the near plane
        // and 1 the far plane.
        const Vec2 ndc = corner / SCREEN * 2.0f - 1.0f;
        const Vec3 nearCorner = Unproject({ndc, -1.0f});
        const Vec3 farCorner = Unproject({ndc, 1.0f});
        const Ray ray = mainCamera->ScreenPointToRay(corner, SCREEN);
        ExpectNear(ray.origin, nearCorner, 1e-3f, "near corner");
        // The corner edge is about 126 units long, which magnifies small errors in direction,
        // hence the looser tolerance. Reaching the far corner at that distance also needs a
        // direction of unit length.
        ExpectNear(ray.PointAt(glm::distance(nearCorner, farCorner)), farCorner, 2e-2f,
                   "far corner");
        ExpectNear(ray.direction, glm::normalize(farCorner - nearCorner), 1e-4f, "direction");
    }
    // Bottom-left is below and left of the view axis.
    const Ray bottomLeft = mainCamera->ScreenPointToRay({0, 0}, SCREEN);
    // Rays and matrices mirrored in the same way would still agree above; the node's own axes
    // settle which side is which.
    EXPECT_LT(glm::dot(bottomLeft.direction, mainNode->Up()), 0.0f);
    EXPECT_LT(glm::dot(bottomLeft.direction, mainNode->Right()), 0.0f);
}

TEST_F(CameraTest, WorldToScreenPointInvertsScreenPointToRay) {
    const Vec2 points[] = {{400, 300}, {0, 0}, {800, 600}, {123, 456}, {790, 10}};
    for (const Vec2 point : points) {
        for (const float distance : {0.0f, 1.0f, 40.0f}) {
            const Ray ray = mainCamera->ScreenPointToRay(point, SCREEN);
            const Vec3 world = ray.PointAt(distance);
            const Vec3 screen = mainCamera->WorldToScreenPoint(world, SCREEN);
            EXPECT_NEAR(screen.x, point.x, 1e-2f) << "distance " << distance;
            EXPECT_NEAR(screen.y, point.y, 1e-2f) << "distance " << distance;
            // Depth is measured from the camera's position along its forward axis, not along the
            // ray from the near plane. At the screen's centre, distance 40 gives a depth of 40.5.
            EXPECT_NEAR(screen.z, glm::dot(world - mainNode->Position(), mainNode->Forward()),
                        1e-4f)
                << "depth along the view direction";
        }
    }
    const Vec3 behind = mainNode->Position() - mainNode->Forward() * 2.0f;
    // A negative depth is how a caller tells that a point lies behind the camera.
    EXPECT_LT(mainCamera->WorldToScreenPoint(behind, SCREEN).z, 0.0f);
}

TEST_F(CameraTest, AFittedShapeKeepsTheViewsWidthOnTallerScreensAndItsHeightOnWiderOnes) {
    constexpr Vec2 FITTED{1080.0f, 1920.0f};
    mainCamera->SetFitAspect(FITTED.x / FITTED.y);
    // The points at the middle of the fitted screen's left edge and of its top edge, 30 units
    // away.
    const Vec3 side = mainCamera->ScreenPointToRay({0.0f, FITTED.y * 0.5f}, FITTED).PointAt(30.0f);
    const Vec3 top =
        mainCamera->ScreenPointToRay({FITTED.x * 0.5f, FITTED.y}, FITTED).PointAt(30.0f);
    // At exactly the fitted shape the field of view is the one that was set; only narrower shapes
    // widen it.
    EXPECT_FLOAT_EQ(mainCamera->VerticalFieldOfView(FITTED.x / FITTED.y), 50.0f);

    struct Case {
        Vec2 screen;
        bool keepsWidth;  // taller than the fitted shape
    };
    for (const Case c : {Case{{1080, 2340}, true}, Case{{1080, 2520}, true},
                         Case{{1000, 1000}, false}, Case{{1920, 1080}, false}}) {
        const Vec3 sideOnScreen = mainCamera->WorldToScreenPoint(side, c.screen);
        const Vec3 topOnScreen = mainCamera->WorldToScreenPoint(top, c.screen);
        if (c.keepsWidth) {
            // On 1080 by 2340 the vertical angle opens from 50 to about 59 degrees. The side point
            // stays at x = 0, while the top point lands near y = 2130, leaving about 210 pixels of
            // extra view above it.
            EXPECT_NEAR(sideOnScreen.x, 0.0f, 0.5f) << c.screen.y << ": the sides stay in view";
            EXPECT_LT(topOnScreen.y, c.screen.y - 1.0f) << "and more is seen above and below";
            EXPECT_GT(mainCamera->VerticalFieldOfView(c.screen.x / c.screen.y), 50.0f);
        } else {
            EXPECT_NEAR(topOnScreen.y, c.screen.y, 0.5f) << c.screen.x << ": the height is kept";
            EXPECT_FLOAT_EQ(mainCamera->VerticalFieldOfView(c.screen.x / c.screen.y), 50.0f);
        }
        // Picking and drawing agree on the opened view.
        const float aspect = c.screen.x / c.screen.y;
        // Projects the side point by hand through the matrices and turns -1..1 into pixels, so a
        // matrix that ignored the fitted shape would show up here.
        const Vec4 clip =
            mainCamera->ProjectionMatrix(aspect) * mainCamera->ViewMatrix() * Vec4(side, 1.0f);
        EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f * c.screen.x, sideOnScreen.x, 0.05f);
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAMainCameraNode) {
    SceneNode& untagged = scene.CreateNode("Overlay");
    // An enabled camera without the tag, which must not be chosen at any point below.
    untagged.AddComponent<Camera>();
    SceneNode& spare = scene.CreateNode("Spare");
    spare.SetTag("MainCamera");
    Camera& spareCamera = spare.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), mainCamera);
    mainNode->SetActive(false);
    EXPECT_EQ(Camera::Main(), &spareCamera);
    // The tagged nodes now have either an inactive node or a disabled camera, so no camera
    // qualifies.
    spareCamera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    mainNode->SetActive(true);
    EXPECT_EQ(Camera::Main(), mainCamera);
    mainNode->SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), nullptr) << "the tag is read when asked";
}

}  // namespace
