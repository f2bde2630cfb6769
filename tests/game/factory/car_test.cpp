/*
 * Checks a car on its own, without stations or a factory manager: damage meshes, wheel mounting
 * and spin, path rides, hood tweens, placement and steering. A test instantiates a car from a
 * fresh template into the fixture's scene, calls it directly and, where motion is involved, steps
 * the engine in fixed frames of 1/60 s so that tweens and delays advance. Waits are therefore
 * chosen against authored durations, such as 0.2 s for a hood, and an assertion's place before or
 * after a wait decides which phase of the motion it sees.
 */
#include "game/factory/car.h"

#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "engine/tween/tweens.h"
#include "tests/fixtures/expect_vec.h"
#include "tests/game/factory/factory_fixture.h"

namespace {

using engine::Vec3;
using factory_fixture::SetField;
using fixtures::ExpectNear;
using game::AssemblyLineStage;
using game::BodyType;
using game::Car;

class CarTest : public factory_fixture::FactoryTest {
protected:
    // Every call builds its own template outside the scene and returns the copy that the scene
    // holds, so two cars in one test share no template.
    Car& NewCar(BodyType body = BodyType::Saucy, Vec3 at = Vec3(0.0f)) {
        Car& car = Scene().Instantiate(CarTemplate(body));
        car.Node().SetPosition(at);
        return car;
    }
    // The result of Find is dereferenced without a check, so the name must be a node that
    // CarTemplate builds, such as FL, Hood or Engine.
    static engine::SceneNode& Child(Car& car, std::string_view name) {
        return *car.Node().Find(name);
    }
    // One playing wheel is enough for true, and a car without wheels gives false. A false result
    // thus proves that every wheel stands still, while a true one does not prove that all four
    // turn.
    static bool Spinning(const Car& car) {
        bool any = false;
        for (const auto& spin : car.WheelsAnimations()) {
            any = any || spin->GetTween().IsPlaying();
        }
        return any;
    }
};

TEST_F(CarTest, DamageChoosesOneOfFourMeshes) {
    Car& car = NewCar();
    const engine::MeshHolder& holder = *Child(car, "Body").GetComponent<engine::MeshHolder>();
    // The upper bounds are inclusive: 0.5 still gives the sphere and 0.75 the cylinder. Damage
    // below 0 keeps the first mesh and damage above 1 the last.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "box"},    {-0.2f, "box"},     {0.3f, "sphere"},
        {0.5f, "sphere"}, {0.6f, "cylinder"}, {0.75f, "cylinder"},
        {0.8f, "plane"},  {1.0f, "plane"},    {1.5f, "plane"},
    };
    for (const auto& [damage, mesh] : cases) {
        car.UpdateCarVisuals(damage);
        EXPECT_EQ(holder.MeshName(), mesh) << "damage " << damage;
    }
}

TEST_F(CarTest, WheelsMountRearThenFrontWithTheBodysScaleAndStandStill) {
    game::WheelsData wheels = WheelSet("Sport");
    wheels.customWheelScaleData[BodyType::Hypercar] = Vec3(2, 3, 4);
    Car& hypercar = NewCar(BodyType::Hypercar);
    hypercar.MountWheels(wheels, true);
    Frames(2);
    ASSERT_EQ(hypercar.WheelsAnimations().size(), 2u);
    EXPECT_TRUE(Spinning(hypercar)) << "the rear pair keeps its own spin";

    hypercar.MountWheels(wheels, false);
    // These frames give the fresh wheels' authored endless spin a chance to start, so a wheel that
    // was not stopped shows up in the check below.
    Frames(2);
    const char* order[] = {"Sport RL", "Sport RR", "Sport FR", "Sport FL"};
    ASSERT_EQ(hypercar.WheelsAnimations().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const engine::SceneNode& wheel = hypercar.WheelsAnimations()[i]->Node();
        EXPECT_EQ(wheel.Name(), order[i]);
        ExpectNear(wheel.LocalScale(), {2, 3, 4});
        ExpectNear(wheel.LocalPosition(), {0, 0, 0}, 1e-4f, "at its wheel node");
    }
    EXPECT_EQ(Child(hypercar, "FL").ChildCount(), 1u);
    EXPECT_FALSE(Spinning(hypercar)) << "all four stand still, the fresh ones included";

    Car& stonehenge = NewCar(BodyType::Stonehenge);
    stonehenge.MountWheels(wheels, true);
    ExpectNear(stonehenge.WheelsAnimations()[0]->Node().LocalScale(), {1, 1, 1}, 1e-4f,
               "a body without a scale entry");
}

TEST_F(CarTest, TransportSpinsTheWheelsFromItsDelayedStartToItsArrival) {
    Car& car = NewCar();
    game::WheelsData wheels = WheelSet("Road");
    car.MountWheels(wheels, true);
    car.MountWheels(wheels, false);
    const int called = FrameCount();
    // Each starting value contradicts what is expected, so a callback that never runs fails the
    // checks instead of passing unnoticed.
    int started = -1;
    int arrived = -1;
    bool spinningAtStart = true;
    bool spinningAtArrival = false;
    std::vector<int> waypoints;
    const std::vector<Vec3> path{{0, 0, 0}, {0, 0, 6}, {0, 0, 12}};
    // The length is measured along the same curve, from the car's position. About 12 units at 6
    // units per second give some 2 s, or 120 frames, after the 30 frames of delay, so the 220
    // frames stepped below cover the whole ride.
    const float seconds =
        engine::Tweens::PathLength(car.Node().Position(), path, engine::PathType::CatmullRom) /
        6.0f;
    car.Transport(
        path,
        [&] {
            started = FrameCount();
            spinningAtStart = Spinning(car);
        },
        [&] {
            arrived = FrameCount();
            spinningAtArrival = Spinning(car);
        },
        6.0f, [&](int waypoint) { waypoints.push_back(waypoint); }, 0.5f);
    Frames(20);
    EXPECT_FALSE(Spinning(car)) << "still within the start delay";
    Frames(200);
    EXPECT_NEAR(started - called, 30, 1);
    EXPECT_NEAR(arrived - started, seconds * 60.0f, 2) << "at 6 units per second";
    EXPECT_FALSE(spinningAtStart) << "onStart runs before the wheels start";
    EXPECT_TRUE(spinningAtArrival) << "onComplete runs before the wheels stop";
    EXPECT_FALSE(Spinning(car));
    // Three path points produce four waypoint calls, the last with index 3.
    EXPECT_EQ(waypoints, (std::vector<int>{0, 1, 2, 3}));
    ExpectNear(car.Node().Position(), {0, 0, 12});
    ExpectNear(car.Node().Forward(), {0, 0, 1}, 1e-3f);
}

TEST_F(CarTest, HoodTweensPlayByIdOnEveryCarAndTheEngineClosesIt) {
    Car& first = NewCar(BodyType::Saucy, {-5, 0, 0});
    Car& second = NewCar(BodyType::Saucy, {5, 0, 0});
    first.OpenHood();
    // The authored move takes 0.2 s, so after 0.5 s both hoods rest at their end value.
    Seconds(0.5f);
    ExpectNear(Child(first, "Hood").LocalPosition(), {0, 1, 0});
    ExpectNear(Child(second, "Hood").LocalPosition(), {0, 1, 0}, 1e-4f, "the other car's hood");

    first.MountEngine();
    Seconds(0.5f);
    EXPECT_EQ(first.CurrentAssemblyLineStage(), AssemblyLineStage::Engine);
    EXPECT_TRUE(Child(first, "Engine").ActiveSelf());
    ExpectNear(Child(first, "Hood").LocalPosition(), {0, 0, 0});
}

TEST_F(CarTest, InitHidesTheEngineAndPlacesTheCar) {
    Car& car = NewCar();
    // Mounting first makes the engine visible, so that Init has something to hide.
    car.MountEngine();
    const engine::Quat facingRight = engine::QuatFromEuler({0, 90, 0});
    car.Init({3, 0, 4}, facingRight);
    EXPECT_FALSE(Child(car, "Engine").ActiveSelf());
    ExpectNear(car.Node().Position(), {3, 0, 4});
    EXPECT_LT(engine::AngleBetween(car.Node().Rotation(), facingRight), 0.01f);
}

TEST_F(CarTest, AFinishedCarSteersItsFrontWheelsAtTheThirdWaypointAndBackAtTheFifth) {
    Car& car = NewCar();
    engine::SceneNode& frontLeft = Child(car, "FL");
    engine::SceneNode& frontRight = Child(car, "FR");
    car.OnWaypointChanged(3);
    // Longer than the 0.4 s turn, so a turn started by mistake would be complete and easy to see.
    Seconds(0.5f);
    EXPECT_LT(engine::AngleBetween(frontLeft.LocalRotation(), engine::QUAT_IDENTITY), 0.01f)
        << "a car not yet finished does not steer";

    car.MountEngine();
    car.OnWaypointChanged(3);
    // This is 12 of the turn's 24 frames, so the wheels are still under way. The next 0.25 s bring
    // the total to 0.45 s, just past the end.
    Seconds(0.2f);
    const engine::Quat steered = engine::QuatFromEuler(Car::FRONT_WHEELS_ROTATION_ANGLE);
    EXPECT_GT(engine::AngleBetween(frontLeft.LocalRotation(), steered), 1.0f) << "takes 0.4 s";
    Seconds(0.25f);
    EXPECT_LT(engine::AngleBetween(frontLeft.LocalRotation(), steered), 0.01f);
    EXPECT_LT(engine::AngleBetween(frontRight.LocalRotation(), steered), 0.01f);
    car.OnWaypointChanged(4);
    car.OnWaypointChanged(5);
    Seconds(0.45f);
    EXPECT_LT(engine::AngleBetween(frontLeft.LocalRotation(), engine::QUAT_IDENTITY), 0.01f);
    EXPECT_LT(engine::AngleBetween(frontRight.LocalRotation(), engine::QUAT_IDENTITY), 0.01f);
}

TEST_F(CarTest, ACopySpinsItsOwnWheelsAndLeavesTheOriginalsAlone) {
    Car& original = NewCar();
    game::WheelsData wheels = WheelSet("Road");
    original.MountWheels(wheels, true);
    original.MountWheels(wheels, false);
    original.MountEngine();
    Car& copy = Scene().Instantiate(original);
    EXPECT_EQ(copy.CurrentAssemblyLineStage(), AssemblyLineStage::Engine);
    ASSERT_EQ(copy.WheelsAnimations().size(), 4u);
    // The copied list must refer to the copy's own wheels; if it still held the original's, the
    // ride below would spin the wrong car.
    for (const auto& spin : copy.WheelsAnimations()) {
        EXPECT_TRUE(spin->Node().IsDescendantOf(copy.Node()));
    }
    copy.Transport({{0, 0, 10}}, {}, {}, 6.0f, {}, 0.0f);
    // Ten frames are well inside a ride of 10 units at 6 units per second, about 1.7 s, so arrival
    // has not yet stopped the wheels.
    Frames(10);
    EXPECT_TRUE(Spinning(copy));
    EXPECT_FALSE(Spinning(original));
}

}  // namespace
