// CameraBrain and VirtualCamera: which shot is live, blends between shots, target tracking and
// the shake.
#include "engine/camera/camera_brain.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/camera/camera_brain_settings.h"
#include "engine/math/rotation.h"
#include "tests/engine/camera/camera_fixture.h"

namespace {

using camera_test::FRAME;
using engine::SceneNode;
using engine::Vec3;
using engine::VirtualCamera;
using fixtures::ExpectNear;

// Tests here place shots with fixed priorities, advance real frames, then read the main camera's
// node and field of view, which the brain drives from the live shot. Changes to priority, targets
// or noise are made between frames and show up in the Step or Run that follows. The first live
// shot cuts, while a later change of shot blends unless the blend time is zero. Tests that compare
// the pose one frame after a switch therefore set that time to zero first.
class CameraBrainTest : public camera_test::CameraFixture {};

// The winner is created between the other two, so neither first-created nor last-created order
// could pick it by accident.
TEST_F(CameraBrainTest, HighestPriorityGoesLiveAtOnce) {
    Shot("Low", 5, {1, 0, 0});
    VirtualCamera& high = Shot("High", 20, {2, 0, 0}, 35.0f);
    Shot("Mid", 10, {3, 0, 0});
    Step();
    EXPECT_EQ(brain.LiveCamera(), &high);
    EXPECT_TRUE(high.IsLive());
    EXPECT_FALSE(brain.IsBlending()) << "the first live camera cuts";
    ExpectNear(mainNode->Position(), {2, 0, 0});
    EXPECT_FLOAT_EQ(mainCamera->FieldOfView(), 35.0f);
}

TEST_F(CameraBrainTest, TiesGoToTheMostRecentlyEnabledOrRaised) {
    VirtualCamera& first = Shot("First", 10, {1, 0, 0});
    VirtualCamera& second = Shot("Second", 10, {2, 0, 0});
    Step();
    EXPECT_EQ(brain.LiveCamera(), &second);
    // No frame runs between the two calls, so the switch off and on must count by itself. A brain
    // that only compared states from frame to frame would see no change here.
    first.SetEnabled(false);
    first.SetEnabled(true);
    Step();
    EXPECT_EQ(brain.LiveCamera(), &first);
    // Dropping to 5 and returning to 10 counts as a raise, which puts this shot ahead of the one
    // enabled more recently.
    second.SetPriority(5);
    second.SetPriority(10);
    Step();
    EXPECT_EQ(brain.LiveCamera(), &second) << "raised back to the tie";
    first.SetPriority(10);
    Step();
    EXPECT_EQ(brain.LiveCamera(), &second) << "setting the same priority is no raise";
    second.Node().SetActive(false);
    Step();
    EXPECT_EQ(brain.LiveCamera(), &first);
}

TEST_F(CameraBrainTest, RaisingAnotherBlendsToItOverTheAuthoredTime) {
    mainNode->AddComponent<engine::CameraBrainSettings>();  // default blend: 2 s
    VirtualCamera& from = Shot("From", 10, {0, 0, 0}, 60.0f);
    from.Node().SetRotation(engine::QuatFromEuler({0, 0, 0}));
    VirtualCamera& to = Shot("To", 5, {8, 0, 4}, 40.0f);
    to.Node().SetRotation(engine::QuatFromEuler({0, 90, 0}));
    Step();
    ASSERT_EQ(brain.LiveCamera(), &from);

    // The frame that notices the new priority already counts towards the blend: the runs of 0.5,
    // 0.5 and 1 s minus a frame, plus the last step, add up to exactly the 2 s.
    to.SetPriority(20);
    Run(0.5f);
    EXPECT_EQ(brain.LiveCamera(), &to);
    EXPECT_TRUE(brain.IsBlending());
    // Ease in-out: a quarter of the way in time is 5/32 of the way in space.
    ExpectNear(mainNode->Position(), Vec3(8, 0, 4) * (5.0f / 32.0f), 1e-4f, "eased start");
    // One second of two is the midpoint, where easing gives exactly one half: position (4, 0, 2),
    // a field of view of 50 between 60 and 40, and a yaw of 45 degrees.
    Run(0.5f);
    ExpectNear(mainNode->Position(), {4, 0, 2}, 1e-4f, "midway");
    EXPECT_NEAR(mainCamera->FieldOfView(), 50.0f, 1e-3f);
    EXPECT_NEAR(engine::AngleBetween(mainNode->Rotation(), engine::QuatFromEuler({0, 45, 0})), 0.0f,
                0.05f);
    Run(1.0f - FRAME);
    EXPECT_TRUE(brain.IsBlending()) << "one frame short of the blend time";
    Step();
    EXPECT_FALSE(brain.IsBlending());
    ExpectNear(mainNode->Position(), {8, 0, 4});
    EXPECT_FLOAT_EQ(mainCamera->FieldOfView(), 40.0f);
}

TEST_F(CameraBrainTest, ABlendInterruptedMidwayStartsFromWhereTheCameraIs) {
    brain.SetDefaultBlendTime(1.0f);
    VirtualCamera& a = Shot("A", 10, {0, 0, 0});
    VirtualCamera& b = Shot("B", 5, {10, 0, 0});
    Step();
    b.SetPriority(20);
    Run(0.5f);
    const Vec3 midway = mainNode->Position();
    ExpectNear(midway, {5, 0, 0}, 1e-4f);
    // The new blend must start from the camera's own pose at x = 5. Starting from B's pose would
    // put it near x = 10. One eased frame of a 1 s blend covers about 0.0008 of the 5 units, some
    // 0.004, which is within the 0.01 allowed.
    a.SetPriority(30);
    Step();
    EXPECT_EQ(brain.LiveCamera(), &a);
    EXPECT_LT(glm::distance(mainNode->Position(), midway), 0.01f) << "no jump back to B or A";
    // Together with the step above this is one frame more than the blend time, so the camera has
    // come to rest on A.
    Run(1.0f);
    ExpectNear(mainNode->Position(), {0, 0, 0});
}

TEST_F(CameraBrainTest, ZeroBlendTimeCuts) {
    brain.SetDefaultBlendTime(0.0f);
    Shot("A", 10, {0, 0, 0});
    VirtualCamera& b = Shot("B", 5, {10, 0, 0});
    Step();
    b.SetPriority(20);
    Step();
    EXPECT_FALSE(brain.IsBlending());
    ExpectNear(mainNode->Position(), {10, 0, 0});
}

TEST_F(CameraBrainTest, FollowAndLookAtTrackAMovingTarget) {
    SceneNode& car = scene.CreateNode("Car");
    SceneNode& sign = scene.CreateNode("Sign");
    sign.SetPosition({0, 0, 20});
    VirtualCamera& chase = Shot("Chase", 10, {0, 0, 0});
    chase.SetFollow(&car, {0, 2, -5});
    chase.SetLookAt(&car, {0, 1, 0});
    VirtualCamera& side = Shot("Side", 10, {0, 0, 0});
    side.SetFollow(&car, {3, 0, 0}, engine::FollowSpace::Target);
    side.SetLookAt(&sign);
    // Side has the same priority and was created later, so it would win the tie if it stayed
    // enabled.
    side.SetEnabled(false);

    for (int i = 0; i < 30; ++i) {
        // The car moves before the step, and the camera must match its new position in that same
        // frame, so following has no lag or damping.
        car.SetPosition({i * 0.1f, 0, i * 0.2f});
        Step();
        ExpectNear(mainNode->Position(), car.Position() + Vec3(0, 2, -5), 1e-4f, "follows");
        ExpectNear(mainNode->Forward(),
                   glm::normalize(car.Position() + Vec3(0, 1, 0) - mainNode->Position()), 1e-4f,
                   "looks at");
    }

    // With no blend time, the single step after the switch lands exactly on the side shot.
    brain.SetDefaultBlendTime(0.0f);
    side.SetEnabled(true);
    car.SetRotation(engine::QuatFromEuler({0, 90, 0}));  // the car's +x is now world -z
    Step();
    EXPECT_EQ(brain.LiveCamera(), &side);
    // The offset (3, 0, 0) turns with the car and becomes (0, 0, -3) in the world. With a
    // world-space follow the camera would stay on the car's +x side.
    ExpectNear(mainNode->Position(), car.Position() + Vec3(0, 0, -3), 1e-4f, "target space");
    ExpectNear(mainNode->Forward(), glm::normalize(sign.Position() - mainNode->Position()), 1e-4f);

    // Copied before the car is destroyed, because its position cannot be read afterwards.
    const Vec3 last = mainNode->Position();
    scene.DestroyImmediate(car);
    Step();
    ExpectNear(mainNode->Position(), last, 1e-5f, "a destroyed target is no longer followed");
}

TEST_F(CameraBrainTest, OffsetsReadBackAsGivenSoANewTargetCanKeepThem) {
    VirtualCamera& shot = Shot("Shot", 10, {0, 0, 0});
    ExpectNear(shot.FollowOffset(), {0, 0, 0});
    EXPECT_EQ(shot.FollowSpace(), engine::FollowSpace::World);
    ExpectNear(shot.LookAtOffset(), {0, 0, 0});

    SceneNode& first = scene.CreateNode("First");
    shot.SetFollow(&first, {1, 2, 3}, engine::FollowSpace::Target);
    shot.SetLookAt(&first, {0, 1, 0});
    ExpectNear(shot.FollowOffset(), {1, 2, 3});
    EXPECT_EQ(shot.FollowSpace(), engine::FollowSpace::Target);
    ExpectNear(shot.LookAtOffset(), {0, 1, 0});

    SceneNode& second = scene.CreateNode("Second");
    second.SetPosition({10, 0, 10});
    second.SetRotation(engine::QuatFromEuler({0, 90, 0}));
    shot.SetFollow(&second, shot.FollowOffset(), shot.FollowSpace());
    shot.SetLookAt(&second, shot.LookAtOffset());
    Step();
    // A yaw of 90 degrees turns (1, 2, 3) into (3, 2, -1), so the camera stands at (13, 2, 9). The
    // look-at offset lies along the axis of the turn, so it is the same in either axes.
    ExpectNear(mainNode->Position(), second.Position() + second.Rotation() * Vec3(1, 2, 3), 1e-4f,
               "the second target, with the offset in its axes");
    ExpectNear(mainNode->Forward(),
               glm::normalize(second.Position() + Vec3(0, 1, 0) - mainNode->Position()), 1e-4f);
}

TEST_F(CameraBrainTest, ALookAtOffsetInTheTargetsAxesKeepsATurningTargetInPlaceOnScreen) {
    // A chase shot behind a vehicle, looking at a point ahead of it: in the target's axes the
    // vehicle stays where it was on screen when the road turns; in world axes the point ahead
    // swings to the side of the vehicle and the vehicle drifts towards the edge of the screen.
    const engine::Vec2 screen{540.0f, 960.0f};
    struct Case {
        const char* name;
        engine::FollowSpace lookAtSpace;
        Vec3 lookAtOffset;  // ahead of the vehicle before it turns, in either axes
        bool keepsItsPlace;
    };
    const Case cases[] = {
        {"target axes", engine::FollowSpace::Target, {0, 0, 9}, true},
        {"world axes", engine::FollowSpace::World, {0, 0, 9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneNode& truck = scene.CreateNode("Truck");
        truck.SetPosition({5, 0, 5});
        // The priority grows with the case's index, 10 and then 11. The index comes from the
        // address of c, so the loop must take the cases by reference.
        VirtualCamera& chase = Shot("Chase", 10 + static_cast<int>(&c - cases), {0, 0, 0});
        brain.SetDefaultBlendTime(0.0f);
        chase.SetFollow(&truck, {0, 15, -14}, engine::FollowSpace::Target);
        chase.SetLookAt(&truck, c.lookAtOffset, c.lookAtSpace);
        EXPECT_EQ(chase.LookAtSpace(), c.lookAtSpace);
        Step();
        ASSERT_EQ(brain.LiveCamera(), &chase);
        // Taken before the truck turns, while its axes match the world's, so both cases start from
        // the same picture.
        const Vec3 before = mainCamera->WorldToScreenPoint(truck.Position(), screen);

        for (const float yaw : {90.0f, -90.0f, 45.0f}) {
            SCOPED_TRACE(yaw);
            // The yaw is absolute, not added to the previous one, so each turn is compared with
            // the same unturned picture.
            truck.SetRotation(engine::QuatFromEuler({0, yaw, 0}));
            Step();
            const Vec3 after = mainCamera->WorldToScreenPoint(truck.Position(), screen);
            // Converting to Vec2 drops the depth, leaving a distance in pixels.
            const float moved = glm::length(engine::Vec2(after) - engine::Vec2(before));
            if (c.keepsItsPlace) {
                EXPECT_LT(moved, 0.5f) << "pixels";
            } else {
                EXPECT_GT(moved, 50.0f) << "pixels: the fault the target axes are for";
            }
        }
        // Removed so that the next case starts without an older shot or truck in the scene.
        scene.DestroyImmediate(chase.Node());
        scene.DestroyImmediate(truck);
    }
}

TEST_F(CameraBrainTest, NoiseShakesSmoothlyInProportionToTheGainAndGainZeroIsStill) {
    // Two identical shots (the same noise), the second one not live.
    VirtualCamera& shot = Shot("Shaky", 10, {0, 1, 0});
    VirtualCamera& twin = Shot("Twin", 1, {0, 1, 0});
    for (VirtualCamera* s : {&shot, &twin}) {
        s->SetNoise({0.2f, 0.1f, 0.0f}, {2.0f, 1.0f, 0.5f}, 3.0f);
        s->SetNoiseAmplitudeGain(0.0f);
    }
    Step();
    const Vec3 rest = mainNode->Position();
    const engine::Quat restRotation = mainNode->Rotation();
    for (int i = 0; i < 60; ++i) {
        Step();
        // Compared exactly, without a tolerance: a gain of zero must leave no trace of the noise
        // in the pose.
        ASSERT_EQ(mainNode->Position(), rest);
        ASSERT_EQ(mainNode->Rotation(), restRotation);
    }

    // Twice the gain: the same shake, twice as far.
    shot.SetNoiseAmplitudeGain(1.0f);
    twin.SetNoiseAmplitudeGain(2.0f);
    float moved = 0.0f;
    // The first frame with the gain on may jump from rest straight to the noise's current value.
    // The smoothness check therefore measures from the pose after it.
    Step();
    Vec3 previous = mainNode->Position();
    for (int i = 0; i < 120; ++i) {
        Step();
        const Vec3 offset = mainNode->Position() - rest;
        // The noise may reach its amplitude times the gain but not pass it, with a little room for
        // rounding. The z amplitude is zero, so z must not move at all.
        EXPECT_LE(std::abs(offset.x), 0.2f + 1e-5f);
        EXPECT_LE(std::abs(offset.y), 0.1f + 1e-5f);
        EXPECT_EQ(offset.z, 0.0f);
        // With the rotation amplitudes 2, 1 and 0.5 degrees peaking together, the combined angle
        // is about 2.3 degrees.
        EXPECT_LT(engine::AngleBetween(mainNode->Rotation(), restRotation), 2.5f);
        // Smooth: at 3 Hz no frame jumps more than a fraction of the amplitude.
        EXPECT_LT(glm::distance(mainNode->Position(), previous), 0.05f);
        previous = mainNode->Position();
        moved = std::max(moved, glm::length(offset));
    }
    // The limits above would also hold for a camera that never moved, so this requires a visible
    // shake.
    EXPECT_GT(moved, 0.02f) << "gain 1 moves";
    EXPECT_EQ(shot.Node().Position(), rest) << "the shot's own node never shakes";
    // The twin is not live, yet its pose must shake in step with the live shot's, since both have
    // the same noise settings.
    ExpectNear(twin.Pose().position - rest, (shot.Pose().position - rest) * 2.0f, 1e-5f);
}

TEST_F(CameraBrainTest, WithoutAMainCameraTheBrainStillChooses) {
    // The camera component stays enabled; only the tag that marks it as the main one is gone.
    mainNode->SetTag("Untagged");
    VirtualCamera& shot = Shot("Shot", 10, {5, 0, 0});
    Step();
    EXPECT_EQ(brain.LiveCamera(), &shot);
    ExpectNear(mainNode->Position(), {0, 0, 0}, 1e-6f, "not driven");
    // With its only shot destroyed, the brain must report no live camera rather than keep the old
    // pointer.
    scene.DestroyImmediate(shot.Node());
    Step();
    EXPECT_EQ(brain.LiveCamera(), nullptr);
}

}  // namespace
