// Rigid bodies: falling and resting, forces by mode, forces off the centre of mass, kinematic
// bodies moved by game code, teleports, and removal of the body with its component.
#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

#if CARFACTORY_HAS_BULLET

#include "engine/math/rotation.h"
#include "engine/physics/ground_plane.h"
#include "engine/physics/static_box.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/fixtures/expect_vec.h"

namespace {

using engine::ForceMode;
using engine::GroundPlane;
using engine::Rigidbody;
using engine::SceneNode;
using engine::Vec3;

// Every test starts with a ground plane in the scene. Tests that switch gravity off keep their
// bodies at y = 10 or 50, well clear of it, so that no contact disturbs the numbers.
class RigidbodyTest : public fixtures::PhysicsFixture {
protected:
    RigidbodyTest() { scene.CreateNode("Ground").AddComponent<GroundPlane>(); }

    // Size is the full extent of the box, not half of it: a cube of size 1 rests with its centre
    // at 0.5. The node owns the component, so the returned reference is good only until the body
    // or its node is destroyed.
    Rigidbody& MakeBox(const char* name, Vec3 position, Vec3 size, float mass = 1.0f) {
        SceneNode& node = scene.CreateNode(name);
        node.SetPosition(position);
        auto& body = node.AddComponent<Rigidbody>();
        body.SetMass(mass);
        body.SetBox(size, Vec3(0.0f));
        return body;
    }
};

// restHeight is half of whichever extent ends up vertical. The slab (2, 0.4, 3) lies at 0.4 / 2 =
// 0.2, but rolled by 90 degrees its 2 m side stands upright and the centre rests at 1.0.
struct DropCase {
    const char* name;
    Vec3 size;
    Vec3 eulerDegrees;
    float restHeight;  // of the box's centre
};

TEST_F(RigidbodyTest, DroppedBoxFallsFreelyThenRestsOnTheGround) {
    const DropCase cases[] = {
        {"cube", Vec3(1.0f), Vec3(0.0f), 0.5f},
        {"flat slab", Vec3(2.0f, 0.4f, 3.0f), Vec3(0.0f), 0.2f},
        // Dropped on its long side: it rests on the 3 m x 2 m face turned down.
        {"slab on its side", Vec3(2.0f, 0.4f, 3.0f), Vec3(0.0f, 0.0f, 90.0f), 1.0f},
    };
    // Boxes are dropped 10 m apart so that they cannot touch each other; the same x values are
    // rebuilt below to check that none drifted sideways.
    float x = 0.0f;
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody& body = MakeBox(c.name, Vec3(x, 5.0f, 0.0f), c.size);
        body.Node().SetEulerAngles(c.eulerDegrees);
        x += 10.0f;
    }

    // Half a second of free fall: y = 5 - g t^2 / 2 (the integrator lags it by a few cm).
    Run(0.5f);
    // All boxes are still in the air here, so shape and rotation must make no difference. The
    // speed is 25 steps of 9.81 * 0.02, which is 4.905 m/s.
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SceneNode& node = *scene.FindNode(c.name);
        EXPECT_NEAR(node.Position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.08f);
        EXPECT_NEAR(node.GetComponent<Rigidbody>()->Velocity().y, -9.81f * 0.5f, 0.05f);
    }

    Run(3.0f);
    x = 0.0f;
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SceneNode& node = *scene.FindNode(c.name);
        EXPECT_NEAR(node.Position().y, c.restHeight, 0.03f);
        EXPECT_NEAR(node.Position().x, x, 0.1f) << "it lands where it fell";
        EXPECT_LT(glm::length(node.GetComponent<Rigidbody>()->Velocity()), 0.05f);
        x += 10.0f;
    }
}

TEST_F(RigidbodyTest, EachForceModeChangesTheVelocityAsItsUnitsSay) {
    // Without gravity, the applied force is the only thing that can change the velocity.
    world.SetGravity(Vec3(0.0f));
    struct Case {
        ForceMode mode;
        float expectedDeltaV;  // for 10 units along +x on 2 kg over one 1/50 s step
    };
    // A mass of 2 separates the modes that divide by mass from those that ignore it. The four
    // changes are 0.1, 0.2, 5 and 10 m/s, so no mode can pass for another.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * fixtures::FIXED_STEP},
        {ForceMode::Acceleration, 10.0f * fixtures::FIXED_STEP},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody& body = MakeBox("Body", Vec3(0.0f, 50.0f, 0.0f), Vec3(1.0f), 2.0f);
        // Starting at 1 m/s shows that the force adds to the velocity and does not replace it.
        body.SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
        body.AddForce(Vec3(10.0f, 0.0f, 0.0f), c.mode);
        Step();
        fixtures::ExpectNear(body.Velocity(), Vec3(1.0f + c.expectedDeltaV, 0.0f, 0.0f), 1e-4f);
        // A force acts for one step only: the next step adds nothing.
        Step();
        fixtures::ExpectNear(body.Velocity(), Vec3(1.0f + c.expectedDeltaV, 0.0f, 0.0f), 1e-4f);
        EXPECT_NEAR(glm::length(body.AngularVelocity()), 0.0f, 1e-5f);
        // The next case puts its box in the same place, so this one has to be gone at once or the
        // two would overlap.
        scene.DestroyImmediate(body.Node());
    }
}

TEST_F(RigidbodyTest, ForceAtPositionTurnsTheBodyAboutItsCentreOfMass) {
    world.SetGravity(Vec3(0.0f));
    // A 1 m cube of 2 kg: inertia m/6 = 1/3 about every axis.
    struct Case {
        const char* name;
        Vec3 centerOfMass;
        Vec3 pointFromOrigin;
        Vec3 expectedSpin;  // from an impulse of (0, 0, 2)
    };
    // In the last case r runs from the centre of mass to the origin: (-0.5, 0, 0) x (0, 0, 2) =
    // (0, 1, 0), times 3. Moving the centre of mass must leave the inertia at 1/3; adding 2 *
    // 0.5^2 = 0.5 for the shift would give a spin of 1.2 instead of 3.
    const Case cases[] = {
        {"through the centre", Vec3(0.0f), Vec3(0.0f), Vec3(0.0f)},
        // r x J = (0.5, 0, 0) x (0, 0, 2) = (0, -1, 0); times 3.
        {"off the centre", Vec3(0.0f), Vec3(0.5f, 0.0f, 0.0f), Vec3(0.0f, -3.0f, 0.0f)},
        {"through a moved centre of mass", Vec3(0.5f, 0.0f, 0.0f), Vec3(0.5f, 0.0f, 0.0f),
         Vec3(0.0f)},
        {"at the origin, off a moved centre of mass", Vec3(0.5f, 0.0f, 0.0f), Vec3(0.0f),
         Vec3(0.0f, 3.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody& body = MakeBox("Body", Vec3(3.0f, 50.0f, -2.0f), Vec3(1.0f), 2.0f);
        body.SetCenterOfMass(c.centerOfMass);
        fixtures::ExpectNear(body.WorldCenterOfMass(), Vec3(3.0f, 50.0f, -2.0f) + c.centerOfMass);
        body.AddForceAtPosition(Vec3(0.0f, 0.0f, 2.0f), body.Node().Position() + c.pointFromOrigin,
                                ForceMode::Impulse);
        // No step has run since the impulse, so it has to show in the velocity at once. The linear
        // part is 2 / 2 = 1 m/s wherever the force is applied; only the spin depends on the point.
        fixtures::ExpectNear(body.Velocity(), Vec3(0.0f, 0.0f, 1.0f), 1e-4f);
        fixtures::ExpectNear(body.AngularVelocity(), c.expectedSpin, 1e-3f);
        scene.DestroyImmediate(body.Node());
    }
}

TEST_F(RigidbodyTest, TheNodeFollowsTheBodyAtItsCentreOfMass) {
    world.SetGravity(Vec3(0.0f));
    Rigidbody& body = MakeBox("Body", Vec3(0.0f, 50.0f, 0.0f), Vec3(1.0f));
    body.SetCenterOfMass(Vec3(1.0f, 0.0f, 0.0f));
    // Spinning about +y through the centre of mass, half a turn: the origin swings to the other
    // side of it.
    body.SetAngularVelocity(Vec3(0.0f, glm::pi<float>(), 0.0f));
    // Any angular drag would end the turn short of the half circle that the expected position
    // relies on.
    body.SetAngularDrag(0.0f);
    Run(1.0f);
    fixtures::ExpectNear(body.Node().Position(), Vec3(2.0f, 50.0f, 0.0f), 0.02f);
    fixtures::ExpectNear(body.WorldCenterOfMass(), Vec3(1.0f, 50.0f, 0.0f), 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyMovedByItsNodeCarriesWhatRestsOnIt) {
    Rigidbody& lift = MakeBox("Lift", Vec3(0.0f, 1.0f, 0.0f), Vec3(4.0f, 0.2f, 4.0f));
    // Set before the first step, so the lift never starts to fall.
    lift.SetKinematic(true);
    Rigidbody& crate = MakeBox("Crate", Vec3(0.0f, 2.0f, 0.0f), Vec3(1.0f));
    Run(2.0f);
    // The lift's top is at 1 + 0.1 and the crate's centre is half a metre above it, hence 1.6.
    // After the 1 m rise the same sum gives 2.6.
    EXPECT_NEAR(crate.Node().Position().y, 1.6f, 0.03f);

    // Game code raises the lift by 1 m over 1 s.
    for (int i = 0; i < 50; ++i) {
        // The node is moved before each step and by only 0.02 m, which amounts to 1 m/s; the crate
        // has to be carried up by contact, as nothing moves it directly.
        lift.Node().SetPosition(lift.Node().Position() + Vec3(0.0f, 0.02f, 0.0f));
        Step();
    }
    Run(0.5f);
    EXPECT_NEAR(lift.Node().Position().y, 2.0f, 1e-4f) << "physics never moves a kinematic node";
    EXPECT_NEAR(crate.Node().Position().y, 2.6f, 0.03f);

    // Destroying the lift's body leaves nothing under the crate.
    scene.DestroyImmediate(lift);
    // The crate's body is the one left. It was resting, and must start to fall again once its
    // support is gone.
    EXPECT_EQ(world.BodyCount(), 1u);
    Run(2.0f);
    EXPECT_NEAR(crate.Node().Position().y, 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, MovingADynamicBodysNodeTeleportsItAndKeepsItsVelocity) {
    world.SetGravity(Vec3(0.0f));
    Rigidbody& body = MakeBox("Body", Vec3(0.0f, 10.0f, 0.0f), Vec3(1.0f));
    body.SetVelocity(Vec3(0.0f, 0.0f, 5.0f));
    Run(1.0f);
    EXPECT_NEAR(body.Node().Position().z, 5.0f, 1e-3f);

    // The jump also takes z back from 5 to 0, so after one step z should be just 5 * 0.02 = 0.1.
    body.Node().SetPosition(Vec3(20.0f, 10.0f, 0.0f));
    Step();
    fixtures::ExpectNear(body.Node().Position(), Vec3(20.0f, 10.0f, 5.0f * fixtures::FIXED_STEP),
                         1e-3f);
    // The jump must not be read as motion: 20 m in one step would be 1000 m/s along x.
    fixtures::ExpectNear(body.Velocity(), Vec3(0.0f, 0.0f, 5.0f), 1e-4f);
}

TEST_F(RigidbodyTest, DragSlowsTheBodyEveryStep) {
    world.SetGravity(Vec3(0.0f));
    Rigidbody& body = MakeBox("Body", Vec3(0.0f, 10.0f, 0.0f), Vec3(1.0f));
    // Each step divides the velocity by 1 + drag * dt, leaving about 3.715 m/s after 50 steps.
    // Exact exponential decay would leave 3.679, which the tolerance rejects, so this pins the
    // formula as well as the slowing.
    body.SetDrag(1.0f);
    body.SetVelocity(Vec3(10.0f, 0.0f, 0.0f));
    Run(1.0f);
    // 50 steps of 1 / (1 + 1 * 0.02).
    EXPECT_NEAR(body.Velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 1e-3f);
}

TEST_F(RigidbodyTest, StaticBoxHoldsBodiesAtItsTop) {
    SceneNode& table = scene.CreateNode("Table");
    table.SetPosition(Vec3(5.0f, 0.0f, 0.0f));
    // The table is inactive while the box gets its size, so the collider first becomes active with
    // its final shape.
    table.SetActive(false);
    table.AddComponent<engine::StaticBox>().SetBox(Vec3(2.0f, 1.0f, 2.0f), Vec3(0.0f, 0.5f, 0.0f));
    table.SetActive(true);
    Rigidbody& crate = MakeBox("Crate", Vec3(5.0f, 3.0f, 0.0f), Vec3(1.0f));
    Run(3.0f);
    // The box is centred 0.5 above the node and is 1 m high, so its top is at 1.0 and the crate's
    // centre at 1.5.
    EXPECT_NEAR(crate.Node().Position().y, 1.5f, 0.03f);
}

TEST_F(RigidbodyTest, DisablingTheBodyRemovesItAndKeepsItsVelocityForLater) {
    world.SetGravity(Vec3(0.0f));
    Rigidbody& body = MakeBox("Body", Vec3(0.0f, 10.0f, 0.0f), Vec3(1.0f));
    body.SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
    body.SetEnabled(false);
    EXPECT_FALSE(body.IsSimulated());
    EXPECT_EQ(world.BodyCount(), 0u);
    Run(1.0f);
    EXPECT_NEAR(body.Node().Position().x, 0.0f, 1e-6f);

    // The second spent disabled is not made up for: one more second at 1 m/s ends at x = 1, not 2.
    body.SetEnabled(true);
    Run(1.0f);
    EXPECT_NEAR(body.Node().Position().x, 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, AWorldDestroyedFirstLeavesItsBodiesUnsimulated) {
    auto own = std::make_unique<engine::PhysicsWorld>();
    // This world takes over from the fixture's before the box is made, so the body joins the one
    // that is about to be destroyed.
    own->MakeCurrent();
    Rigidbody& body = MakeBox("Body", Vec3(0.0f, 10.0f, 0.0f), Vec3(1.0f));
    body.SetVelocity(Vec3(2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(body.IsSimulated());
    own.reset();
    // The fixture's world still exists but does not become current again by itself.
    EXPECT_EQ(engine::PhysicsWorld::Current(), nullptr);
    EXPECT_FALSE(body.IsSimulated());
    fixtures::ExpectNear(body.Velocity(), Vec3(2.0f, 0.0f, 0.0f));
    // Nothing is expected of these two calls except that they return with the body's world already
    // gone.
    body.AddForce(Vec3(1.0f), ForceMode::Impulse);
    scene.DestroyImmediate(body.Node());
}

TEST_F(RigidbodyTest, WithoutACurrentWorldTheBodyIsRefusedOnceWithItsNodesName) {
    {
        // Making a world current and then destroying it leaves none current, which is the state
        // this test needs; the fixture's own world was displaced.
        engine::PhysicsWorld gone;
        gone.MakeCurrent();
    }
    Rigidbody& body = MakeBox("Orphan", Vec3(0.0f, 10.0f, 0.0f), Vec3(1.0f));
    // Enabling again is a second chance to report the refusal, yet the log must still hold a
    // single message.
    body.SetEnabled(false);
    body.SetEnabled(true);
    EXPECT_FALSE(body.IsSimulated());
    EXPECT_EQ(logged.Count({"Rigidbody", "'Orphan'", "no physics world is current"}), 1);
    Run(0.5f);
    // Compared exactly, because a body that was refused must not be moved at all while the
    // fixture's world keeps stepping.
    EXPECT_EQ(body.Node().Position().y, 10.0f);
}

}  // namespace

#endif  // CARFACTORY_HAS_BULLET
