// A build without Bullet: the world exists, physics objects are refused with one message each,
// and nothing else changes. Compiled into the tests of that build only.
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#if !CARFACTORY_HAS_BULLET

#include "engine/physics/ground_plane.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/static_box.h"
#include "engine/physics/wheel_collider.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/fixtures/expect_vec.h"

namespace {

using engine::Vec3;

class PhysicsRefusalTest : public fixtures::PhysicsFixture {};

TEST_F(PhysicsRefusalTest, EveryPhysicsObjectIsRefusedOnceWithItsNodeAndTheReason) {
    EXPECT_FALSE(engine::PhysicsWorld::IsAvailable());
    scene.CreateNode("Ground").AddComponent<engine::GroundPlane>();
    scene.CreateNode("Ramp").AddComponent<engine::StaticBox>();
    engine::SceneNode& truck = scene.CreateNode("Truck");
    truck.SetPosition(Vec3(0.0f, 2.0f, 0.0f));
    auto& body = truck.AddComponent<engine::Rigidbody>();
    auto& wheel = scene.CreateNode("Wheel", &truck).AddComponent<engine::WheelCollider>();

    struct Case {
        const char* type;
        const char* node;
    };
    for (const Case& c : {Case{"GroundPlane", "'Ground'"}, Case{"StaticBox", "'Ramp'"},
                          Case{"Rigidbody", "'Truck'"}, Case{"WheelCollider", "'Wheel'"}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(logged.Count({c.type, c.node, "without Bullet", "not simulated"}), 1);
    }
    EXPECT_EQ(logged.lines.size(), 4u);

    // Enabled again, nothing more is said.
    truck.SetActive(false);
    truck.SetActive(true);
    EXPECT_EQ(logged.lines.size(), 4u);

    EXPECT_FALSE(body.IsSimulated());
    EXPECT_EQ(world.BodyCount() + world.WheelCount() + world.StaticColliderCount(), 0u);

    // The game's calls are harmless: the node stays where game code put it.
    body.SetVelocity(Vec3(10.0f, 0.0f, 0.0f));
    body.AddForce(Vec3(0.0f, 100.0f, 0.0f), engine::ForceMode::Impulse);
    wheel.SetMotorTorque(500.0f);
    Run(1.0f);
    fixtures::ExpectNear(truck.Position(), Vec3(0.0f, 2.0f, 0.0f), 0.0f);
    fixtures::ExpectNear(body.Velocity(), Vec3(10.0f, 0.0f, 0.0f), 0.0f);
    engine::WheelHit hit;
    EXPECT_FALSE(wheel.GetGroundHit(hit));
    EXPECT_EQ(logged.lines.size(), 4u);
}

}  // namespace

#endif  // !CARFACTORY_HAS_BULLET
