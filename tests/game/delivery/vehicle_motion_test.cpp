// The wheels and the body of a vehicle animated by its own travel, on a vehicle node moved frame by
// frame as the truck's drive and the path tweens move theirs.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "game/delivery/vehicle_lean.h"
#include "game/delivery/wheel_spinner.h"
#include "tests/fixtures/expect_vec.h"
#include "tests/game/delivery/delivery_fixture.h"

namespace {

using engine::Vec3;
using fixtures::SetField;
using game::VehicleLean;
using game::WheelSpinner;

constexpr float PI = std::numbers::pi_v<float>;

engine::Quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), engine::VEC3_UP);
}

class VehicleMotionTest : public fixtures::DeliveryFixture {
protected:
    VehicleMotionTest() : vehicle(Node("Vehicle")) {}

    // The vehicle moves by `step` (in its own axes) on each of `frames` frames.
    void Drive(Vec3 step, int frames, float yawPerFrame = 0.0f) {
        for (int i = 0; i < frames; ++i) {
            vehicle.SetRotation(vehicle.Rotation() * Yaw(yawPerFrame));
            vehicle.SetPosition(vehicle.Position() + vehicle.Rotation() * step);
            Frames(1);
        }
    }

    engine::SceneNode& vehicle;
};

// --- wheels ------------------------------------------------------------------------------------

WheelSpinner& AddWheel(engine::SceneNode& node, float radius) {
    WheelSpinner& wheel = node.AddComponent<WheelSpinner>();
    SetField(wheel, "_radius", radius);
    return wheel;
}

struct RollCase {
    const char* what;
    float vehicleYaw;  // degrees, the vehicle's heading in the world
    Vec3 step;         // per frame, in the vehicle's axes
    int frames;
    float radius;
    float expectedRadians;  // in [0, 2 pi)
};

class WheelRollTest : public VehicleMotionTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(WheelRollTest, TurnsByTheDistanceRolledOverTheRadius) {
    const RollCase& roll = GetParam();
    vehicle.SetRotation(Yaw(roll.vehicleYaw));
    WheelSpinner& wheel = AddWheel(Node("Wheel", {1.2f, 0.5f, 3.0f}, &vehicle), roll.radius);
    Frames(1);
    Drive(roll.step, roll.frames);
    EXPECT_NEAR(wheel.SpinAngle(), roll.expectedRadians, 1e-3f) << roll.what;
}

INSTANTIATE_TEST_SUITE_P(
    Rolls, WheelRollTest,
    ::testing::Values(
        RollCase{"a metre forward on a half-metre wheel", 0.0f, {0, 0, 0.1f}, 10, 0.5f, 2.0f},
        RollCase{"the same heading east", 90.0f, {0, 0, 0.1f}, 10, 0.5f, 2.0f},
        RollCase{"backwards turns the other way", 0.0f, {0, 0, -0.1f}, 10, 0.5f, 2 * PI - 2.0f},
        RollCase{"sliding along the axle turns nothing", 0.0f, {0.1f, 0, 0}, 10, 0.5f, 0.0f},
        RollCase{"a bigger wheel turns less", 0.0f, {0, 0, 0.1f}, 10, 1.0f, 1.0f},
        RollCase{"whole turns wrap", 0.0f, {0, 0, 0.5f}, 10, 0.5f, std::fmod(10.0f, 2 * PI)}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(VehicleMotionTest, AQuarterTurnForwardBringsTheWheelsTopToTheFrontAndKeepsItsRestPose) {
    vehicle.SetRotation(Yaw(90.0f));
    engine::SceneNode& node = Node("Wheel", {1.2f, 0.5f, 3.0f}, &vehicle);
    // A wheel on the left side, authored turned round about its upright.
    node.SetLocalRotation(Yaw(180.0f));
    AddWheel(node, 0.5f);
    Frames(1);
    Drive({0, 0, 0.5f * PI / 2.0f / 10.0f}, 10);
    fixtures::ExpectNear(node.Up(), vehicle.Forward(), 1e-3f, "the top rolled forward");
    fixtures::ExpectNear(node.Right(), -vehicle.Right(), 1e-3f, "the axle stays where it was");
}

TEST_F(VehicleMotionTest, AJumpToTheSpawnPointAndTheFirstFrameAfterShowingTurnNothing) {
    WheelSpinner& wheel = AddWheel(Node("Wheel", {1.2f, 0.5f, 3.0f}, &vehicle), 0.5f);
    vehicle.SetPosition({0, 0, 2.0f});
    Frames(1);
    EXPECT_EQ(wheel.SpinAngle(), 0.0f) << "the first frame has nothing to compare with";
    vehicle.SetPosition({0, 0, 40.0f});
    Frames(1);
    EXPECT_EQ(wheel.SpinAngle(), 0.0f) << "placed, not driven";
    wheel.Node().SetActive(false);
    vehicle.SetPosition({0, 0, 42.0f});
    Frames(1);
    wheel.Node().SetActive(true);
    Frames(1);
    EXPECT_EQ(wheel.SpinAngle(), 0.0f) << "moved while hidden";
    Drive({0, 0, 0.1f}, 5);
    EXPECT_NEAR(wheel.SpinAngle(), 1.0f, 1e-3f);
}

// --- body lean ---------------------------------------------------------------------------------

class BodyLeanTest : public VehicleMotionTest {
protected:
    BodyLeanTest() : body(Node("Body", VEC3_ZERO_POSITION, &vehicle)) {
        lean = &body.AddComponent<VehicleLean>();
    }
    static constexpr Vec3 VEC3_ZERO_POSITION{0.0f, 0.0f, 0.0f};
    // How far the body's top leans towards the vehicle's +x and its nose dips, as sines.
    float SideLean() const { return glm::dot(body.Up(), vehicle.Right()); }
    float NoseDip() const { return -glm::dot(body.Forward(), vehicle.Up()); }

    engine::SceneNode& body;
    VehicleLean* lean = nullptr;
};

TEST_F(BodyLeanTest, LeansOutOfATurnEitherWayAndComesBackUprightOnTheStraight) {
    // 30 units/s, half a frame's degree of heading per frame: about 30 degrees a second.
    const Vec3 step{0, 0, 30.0f * FRAME};
    Drive(step, 30);
    EXPECT_NEAR(lean->Roll(), 0.0f, 1e-3f) << "straight at a steady speed";
    for (const float yaw : {0.5f, -0.5f}) {
        Drive(step, 40, yaw);
        // Turning towards +x (positive yaw) pushes the body the other way.
        EXPECT_LT(SideLean() * (yaw > 0.0f ? 1.0f : -1.0f), -0.02f)
            << "turning with " << yaw << " degrees a frame";
        EXPECT_LE(std::abs(lean->Roll()), 5.0f + 1e-3f);
        Drive(step, 90);
        EXPECT_NEAR(lean->Roll(), 0.0f, 0.05f) << "upright again after the turn";
        EXPECT_NEAR(SideLean(), 0.0f, 1e-3f);
    }
}

TEST_F(BodyLeanTest, SitsBackWhenSpeedingUpDipsWhenSlowingAndStandsLevel) {
    for (int i = 1; i <= 30; ++i) {
        Drive({0, 0, 0.02f * i}, 1);
    }
    EXPECT_LT(NoseDip(), -0.01f) << "speeding up lifts the nose";
    for (int i = 30; i >= 1; --i) {
        Drive({0, 0, 0.02f * i}, 1);
    }
    EXPECT_GT(NoseDip(), 0.01f) << "slowing down dips it";
    Frames(120);
    EXPECT_NEAR(lean->Pitch(), 0.0f, 0.05f) << "standing";
    vehicle.SetPosition(vehicle.Position() + Vec3(0, 0, 60.0f));
    Frames(1);
    EXPECT_NEAR(lean->Pitch(), 0.0f, 0.05f) << "a jump to the spawn point pushes nothing";
}

}  // namespace
