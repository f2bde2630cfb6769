/*
 * Checks that a billboard label takes on the camera's forward direction, once for a still label
 * and again after its carrier turns for a moving one. Both labels hang under carriers, so turning
 * the parent is what disturbs them.
 */
#include "game/ui/billboard.h"

#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "tests/fixtures/expect_vec.h"
#include "tests/game/core/flow_scene.h"

namespace {

class BillboardTest : public ::testing::Test, public fixtures::FlowScene {
protected:
    BillboardTest() {
        engine::SceneNode& cameraNode = *engine.GetScene().FindNode("MainCamera");
        cameraNode.SetPosition({0, 10, -10});
        cameraNode.LookAt({0, 0, 0});
        cameraForward = cameraNode.Forward();
    }

    // A label on a turning carrier; `moving` is its authored flag.
    engine::SceneNode& Label(bool moving) {
        engine::SceneNode& carrier = engine.GetScene().CreateNode("Truck");
        carrier.SetPosition({5, 0, 3});
        engine::SceneNode& label = Dormant("PriceLabel", &carrier);
        label.SetLocalPosition({0, 2, 0});
        // The flag is set before the label is activated, so the component starts with its authored
        // value.
        fixtures::SetField(label.AddComponent<game::Billboard>(), "_isMoving", moving);
        label.SetActive(true);
        return label;
    }

    engine::Vec3 cameraForward{0.0f};
};

TEST_F(BillboardTest, FacesTheCamerasWayOnceOrWhileItsObjectTurns) {
    engine::SceneNode& still = Label(false);
    engine::SceneNode& moving = Label(true);
    Frames(1);
    fixtures::ExpectNear(still.Forward(), cameraForward, 1e-4f, "first frame");
    fixtures::ExpectNear(moving.Forward(), cameraForward, 1e-4f, "first frame");

    for (engine::SceneNode* label : {&still, &moving}) {
        label->Parent()->SetEulerAngles({0, 90, 0});
    }
    Frames(1);
    fixtures::ExpectNear(moving.Forward(), cameraForward, 1e-4f, "re-aligned after the turn");
    // The camera looks 45 degrees down, forward about (0, -0.71, 0.71). A quarter turn about the
    // vertical swings the horizontal part sideways, leaving a dot product near 0.5, well under
    // 0.9.
    EXPECT_LT(glm::dot(still.Forward(), cameraForward), 0.9f) << "turned with its object";
}

}  // namespace
