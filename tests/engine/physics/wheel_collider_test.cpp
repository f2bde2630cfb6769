// Wheel colliders on a four-wheeled box: resting on the suspension, driving, braking, steering,
// the visible wheel's pose, and wheels without a body.
#include "engine/physics/wheel_collider.h"

#include <gtest/gtest.h>

#if CARFACTORY_HAS_BULLET

#include <array>
#include <cmath>

#include "engine/math/rotation.h"
#include "engine/physics/ground_plane.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/fixtures/expect_vec.h"

namespace {

using engine::GroundPlane;
using engine::Quat;
using engine::Rigidbody;
using engine::SceneNode;
using engine::Vec3;
using engine::WheelCollider;
using engine::WheelHit;

constexpr float MASS = 1000.0f;
constexpr float RADIUS = 0.35f;
constexpr float GRAVITY = 9.81f;

// The heading of +z about +y in degrees: turning right (towards +x) increases it.
float Heading(const SceneNode& node) {
    const Vec3 forward = node.Forward();
    return glm::degrees(std::atan2(forward.x, forward.z));
}

float AngleDifference(float to, float from) {
    return std::remainder(to - from, 360.0f);
}

class WheelColliderTest : public fixtures::PhysicsFixture {
protected:
    enum Wheel { FRONT_LEFT, FRONT_RIGHT, REAR_LEFT, REAR_RIGHT };

    WheelColliderTest() { scene.CreateNode("Ground").AddComponent<GroundPlane>(); }

    // A 1.8 m x 0.5 m x 4 m box of 1000 kg with a wheel at each corner, dropped from 1.5 m and
    // left to settle on its suspension.
    void BuildCar(float headingDegrees = 0.0f, Vec3 position = Vec3(0.0f, 1.5f, 0.0f)) {
        car = &scene.CreateNode("Car");
        car->SetPosition(position);
        car->SetEulerAngles(Vec3(0.0f, headingDegrees, 0.0f));
        body = &car->AddComponent<Rigidbody>();
        body->SetMass(MASS);
        body->SetBox(Vec3(1.8f, 0.5f, 4.0f), Vec3(0.0f));
        body->SetCenterOfMass(Vec3(0.0f, -0.3f, 0.0f));
        const std::array<Vec3, 4> mounts{Vec3(-0.9f, -0.1f, 1.4f), Vec3(0.9f, -0.1f, 1.4f),
                                         Vec3(-0.9f, -0.1f, -1.4f), Vec3(0.9f, -0.1f, -1.4f)};
        const std::array<const char*, 4> names{"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
        for (size_t i = 0; i < 4; ++i) {
            SceneNode& node = scene.CreateNode(names[i], car);
            node.SetLocalPosition(mounts[i]);
            wheels[i] = &node.AddComponent<WheelCollider>();
            wheels[i]->SetRadius(RADIUS);
            wheels[i]->SetSuspensionDistance(0.3f);
            wheels[i]->SetSuspension(35000.0f, 4500.0f);
        }
    }

    void SetMotor(float torque) {
        for (WheelCollider* wheel : wheels) {
            wheel->SetMotorTorque(torque);
        }
    }
    void SetBrake(float torque) {
        for (WheelCollider* wheel : wheels) {
            wheel->SetBrakeTorque(torque);
        }
    }
    float Speed() const { return glm::length(body->Velocity()); }

    SceneNode* car = nullptr;
    Rigidbody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};
};

TEST_F(WheelColliderTest, CarRestsOnItsSuspensionWithTheWeightSharedByTheWheels) {
    BuildCar();
    Step();
    for (WheelCollider* wheel : wheels) {
        WheelHit hit;
        EXPECT_FALSE(wheel->IsGrounded()) << "the car was dropped from above its wheels' reach";
        EXPECT_FALSE(wheel->GetGroundHit(hit));
        // In the air the wheel hangs at the end of its suspension.
        Vec3 position;
        Quat rotation;
        wheel->GetWorldPose(position, rotation);
        fixtures::ExpectNear(position, wheel->Node().Position() - Vec3(0.0f, 0.3f, 0.0f), 1e-4f);
    }

    Run(3.0f);
    float totalForce = 0.0f;
    for (WheelCollider* wheel : wheels) {
        SCOPED_TRACE(wheel->Node().Name());
        WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        EXPECT_TRUE(wheel->IsGrounded());
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
        fixtures::ExpectNear(hit.normal, Vec3(0.0f, 1.0f, 0.0f), 1e-4f);
        EXPECT_EQ(hit.collider.Get(), scene.FindNode("Ground"));
        // The visible wheel stands on the ground: its centre one radius above the contact.
        Vec3 position;
        Quat rotation;
        wheel->GetWorldPose(position, rotation);
        EXPECT_NEAR(position.y, RADIUS, 0.01f);
        EXPECT_NEAR(position.x, hit.point.x, 0.01f);
        // The same share of the weight on each corner (the centre of mass is in the middle).
        EXPECT_NEAR(hit.force, MASS * GRAVITY / 4.0f, MASS * GRAVITY * 0.02f);
        totalForce += hit.force;
    }
    EXPECT_NEAR(totalForce, MASS * GRAVITY, MASS * GRAVITY * 0.01f);
    EXPECT_LT(Speed(), 0.02f);
    EXPECT_GT(car->Up().y, 0.999f);
}

TEST_F(WheelColliderTest, MotorTorqueDrivesTheCarForwardAndBrakesStopIt) {
    // The same drive whichever way the car faces: along its own +z.
    for (float heading : {0.0f, 90.0f, -135.0f}) {
        SCOPED_TRACE(heading);
        BuildCar(heading);
        Run(2.0f);
        const Vec3 start = car->Position();
        const Vec3 forward = car->Forward();
        const Vec3 right = car->Right();

        SetMotor(400.0f);
        Run(2.0f);
        const Vec3 moved = car->Position() - start;
        // 4 x 400 N m / 0.35 m on 1000 kg: about 4.6 m/s^2, some 9 m in 2 s.
        EXPECT_GT(glm::dot(moved, forward), 6.0f);
        EXPECT_LT(std::abs(glm::dot(moved, right)), 0.2f);
        EXPECT_LT(std::abs(AngleDifference(Heading(*car), heading)), 1.0f);
        EXPECT_GT(wheels[FRONT_LEFT]->Rpm(), 100.0f) << "rolling forward spins the wheel forward";
        const float driveSpeed = Speed();
        EXPECT_GT(driveSpeed, 7.0f);

        SetMotor(0.0f);
        SetBrake(3000.0f);
        const Vec3 braking = car->Position();
        Run(2.0f);
        EXPECT_LT(Speed(), 0.05f);
        // It stopped ahead of where the brakes went on, not rolling back.
        EXPECT_GT(glm::dot(car->Position() - braking, forward), 1.0f);
        EXPECT_NEAR(wheels[REAR_RIGHT]->Rpm(), 0.0f, 2.0f);
        scene.DestroyImmediate(*car);
        EXPECT_EQ(world.BodyCount(), 0u);
        EXPECT_EQ(world.WheelCount(), 0u);
    }
}

TEST_F(WheelColliderTest, SteeredFrontWheelsTurnTheCarTheirWay) {
    struct Case {
        float steer;
        float headingSign;
    };
    for (const Case& c : {Case{20.0f, 1.0f}, Case{-20.0f, -1.0f}}) {
        SCOPED_TRACE(c.steer);
        BuildCar();
        Run(2.0f);
        const float startHeading = Heading(*car);
        wheels[REAR_LEFT]->SetMotorTorque(300.0f);
        wheels[REAR_RIGHT]->SetMotorTorque(300.0f);
        wheels[FRONT_LEFT]->SetSteerAngle(c.steer);
        wheels[FRONT_RIGHT]->SetSteerAngle(c.steer);
        Run(3.0f);
        const float turned = AngleDifference(Heading(*car), startHeading);
        EXPECT_GT(turned * c.headingSign, 20.0f);
        // Turning right (positive steer) also moves the car towards +x.
        EXPECT_GT(car->Position().x * c.headingSign, 1.0f);
        EXPECT_GT(car->Up().y, 0.95f) << "the car stays on its wheels";

        // The visible front wheel is turned by the steer angle about the wheel node's up (its axle,
        // +x, is unaffected by the rolling spin).
        Vec3 position;
        Quat rotation;
        wheels[FRONT_LEFT]->GetWorldPose(position, rotation);
        const Vec3 axle = rotation * Vec3(1.0f, 0.0f, 0.0f);
        const SceneNode& wheelNode = wheels[FRONT_LEFT]->Node();
        const float wheelHeading = glm::degrees(
            std::atan2(-glm::dot(axle, wheelNode.Forward()), glm::dot(axle, wheelNode.Right())));
        EXPECT_NEAR(wheelHeading, c.steer, 0.5f);
        scene.DestroyImmediate(*car);
    }
}

TEST_F(WheelColliderTest, ForceAddedAtOneSideShiftsTheLoadToTheOther) {
    // What an anti-roll bar does: pushing the left side up unloads its wheels. Statics: the
    // left wheels carry (9810 - 4000 - 4000) / 2 N together, the right ones 4905 N.
    BuildCar();
    Run(2.0f);
    for (int i = 0; i < 100; ++i) {
        body->AddForceAtPosition(Vec3(0.0f, 2000.0f, 0.0f), wheels[FRONT_LEFT]->Node().Position());
        body->AddForceAtPosition(Vec3(0.0f, 2000.0f, 0.0f), wheels[REAR_LEFT]->Node().Position());
        Step();
    }
    WheelHit left;
    WheelHit right;
    ASSERT_TRUE(wheels[FRONT_LEFT]->GetGroundHit(left));
    ASSERT_TRUE(wheels[FRONT_RIGHT]->GetGroundHit(right));
    EXPECT_NEAR(left.force, 905.0f / 2.0f, 100.0f);
    EXPECT_NEAR(right.force, 4905.0f / 2.0f, 100.0f);
    EXPECT_LT(car->Right().y, -0.01f) << "the car leans to the loaded side";
}

TEST_F(WheelColliderTest, WheelWithoutABodyDoesNothingAndSaysWhyOnce) {
    SceneNode& loose = scene.CreateNode("LooseWheel");
    loose.SetPosition(Vec3(0.0f, 0.2f, 0.0f));
    WheelCollider& wheel = loose.AddComponent<WheelCollider>();
    Run(0.5f);
    EXPECT_FALSE(wheel.IsGrounded()) << "a wheel without a body does not stand on anything";
    EXPECT_EQ(logged.Count({"WheelCollider", "'LooseWheel'", "no simulated Rigidbody"}), 1);

    // Its car's body destroyed under it, a wheel stops touching the ground.
    BuildCar();
    Run(2.0f);
    ASSERT_TRUE(wheels[FRONT_LEFT]->IsGrounded());
    scene.DestroyImmediate(*body);
    Step();
    for (WheelCollider* w : wheels) {
        EXPECT_FALSE(w->IsGrounded());
    }
    EXPECT_EQ(logged.Count({"WheelCollider", "'FrontLeft'", "no simulated Rigidbody"}), 1);
}

}  // namespace

#endif  // CARFACTORY_HAS_BULLET
