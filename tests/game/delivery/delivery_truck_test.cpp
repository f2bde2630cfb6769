/*
 * Drives the truck through its whole job: placed on a route, steered along the waypoints, damaged
 * and repaired, loaded with cars, stopped at the finish and unloaded. Init puts it idle at the
 * spawn point and clears load, damage and immunity; StartDrive must follow before it moves or
 * takes hits. Finishing in simple mode starts a run-down of 4 s, while physics mode stops driving
 * at once and brakes. Separate fixtures add damage visuals or car decks, and most tests step fixed
 * frames and compare positions and times with values worked out by hand.
 */
#include "game/delivery/delivery_truck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/effects/particle_effect.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh_holder.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tweens.h"
#include "tests/fixtures/expect_vec.h"
#include "tests/game/delivery/delivery_fixture.h"

namespace {

using engine::Vec3;
using fixtures::ExpectNear;
using fixtures::SetField;
using game::DeliveryTruck;

// Heading about +y in degrees; turning right (towards the node's +x) increases it.
float Heading(const engine::SceneNode& node) {
    const Vec3 forward = node.Forward();
    // With x as the first argument, 0 degrees is +z and 90 is +x. The result jumps between 180 and
    // -180 at -z, so differences are meaningful only away from there; the steering test measures
    // around 90.
    return glm::degrees(std::atan2(forward.x, forward.z));
}

class DeliveryTruckTest : public fixtures::DeliveryFixture {};

TEST_F(DeliveryTruckTest, InitPlacesAnIdleTruckAtTheSpawnPointFacingAlongX) {
    game::DeliveryRoute& route = MakeRoute({{5, 0, 3}, {100, 0, 3}}, 3.0f);
    DeliveryTruck& truck = MakeTruck();
    // Init has to switch the node on itself, so the truck is hidden first.
    truck.Node().SetActive(false);
    truck.Init(route);
    EXPECT_TRUE(truck.Node().ActiveSelf());
    EXPECT_FALSE(truck.IsDriving());
    ExpectNear(truck.Node().Position(), {5, 0, 3});
    ExpectNear(truck.Node().Forward(), {1, 0, 0});
    Frames(30);
    ExpectNear(truck.Node().Position(), {5, 0, 3}, 1e-4f, "an idle truck stays where it was put");
}

TEST_F(DeliveryTruckTest, SteersTowardsTheSideOfItsTargetInProportion) {
    // The truck faces +x at the spawn point; its right is -z.
    struct Case {
        const char* name;
        Vec3 target;
        float steerAngle;
    };
    // Only the sideways part of the direction to the target counts. A target straight behind has
    // none, so the truck does not turn towards it.
    const Case cases[] = {
        {"ahead", {200, 0, 0}, 0.0f},
        {"to the right", {0, 0, -200}, 30.0f},
        {"to the left", {0, 0, 200}, -30.0f},
        {"behind", {-200, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::DeliveryRoute& route = MakeRoute({{0, 0, 0}, c.target}, 3.0f);
        DeliveryTruck& truck = MakeTruck();
        SetField(truck, "_steerPower", 2.0f);
        truck.Init(route);
        truck.StartDrive();
        // The first frame heads for the spawn point itself, which lies behind it at once.
        Frames(1);
        const float before = Heading(truck.Node());
        // At full lock this is 2 x 30 / 60 = 1 degree in the one frame measured.
        Frames(1);
        // Yaw rate: steer power x steering angle, in degrees per second.
        EXPECT_NEAR(Heading(truck.Node()) - before, 2.0f * c.steerAngle * FRAME, 0.01f);
        // Truck and route go at once, so that the next case starts alone at the same spawn point.
        engine.GetScene().DestroyImmediate(truck.Node());
        engine.GetScene().DestroyImmediate(route.Node());
    }
}

TEST_F(DeliveryTruckTest, WaypointsCloserThanTheThresholdArePassedOnePerFrame) {
    game::DeliveryRoute& route =
        MakeRoute({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {300, 0, 0}}, 3.0f);
    DeliveryTruck& truck = MakeTruck();
    truck.Init(route);
    truck.StartDrive();
    EXPECT_EQ(truck.CurrentWaypoint(), 0);
    // The truck covers only about 0.6 units per frame at 35 units a second, so the index runs
    // ahead of it: each frame passes one waypoint that is near enough. At 4, the last index, it
    // stays.
    for (int expected : {1, 2, 3, 4, 4}) {
        Frames(1);
        EXPECT_EQ(truck.CurrentWaypoint(), expected);
    }
}

// The only waypoint is also the last, so the index has nowhere to go although the truck starts on
// top of it.
TEST_F(DeliveryTruckTest, ARouteOfOneWaypointKeepsTheIndexAtZero) {
    game::DeliveryRoute& route = MakeRoute({{0, 0, 0}}, 3.0f);
    DeliveryTruck& truck = MakeTruck();
    truck.Init(route);
    truck.StartDrive();
    Frames(5);
    EXPECT_EQ(truck.CurrentWaypoint(), 0);
}

TEST_F(DeliveryTruckTest, SimpleModeFollowsTheRouteRoundACornerToItsFinish) {
    game::DeliveryRoute& route =
        MakeRoute({{0, 0, 0}, {60, 0, 0}, {60, 0, -60}, {60, 0, -400}}, 3.0f);
    // The volume is 30 wide across the second leg and 2 deep along it, so its near face is at z =
    // -119. The long last leg leaves road beyond it for the run-down.
    AddFinish(route, {60, 0, -120}, {30, 10, 2});
    DeliveryTruck& truck = MakeTruck();
    SetField(truck, "_steerPower", 6.0f);
    SetField(truck, "_speed", 20.0f);
    truck.Init(route);
    truck.StartDrive();

    double finishedAt = -1.0;
    // The frame limit of 20 s keeps a lost truck from looping for ever. The way to the finish is
    // about 180 units, some 9 s at 20 units a second.
    for (int frame = 0; frame < 60 * 20 && finishedAt < 0.0; ++frame) {
        Frames(1);
        // The truck's collider reaches ahead of its centre, so by the time the centre is here the
        // finish has been touched.
        if (truck.Node().Position().z < -119.0f) {
            finishedAt = Now();
        }
    }
    ASSERT_GT(finishedAt, 0.0) << "the truck never reached the finish";
    EXPECT_NEAR(truck.Node().Position().x, 60.0f, 3.0f) << "it came down the second leg";
    // At the finish it runs down over 4 s, still driving, then stops.
    EXPECT_TRUE(truck.IsDriving());
    RunFor(4.1f);
    EXPECT_FALSE(truck.IsDriving());
    const Vec3 stopped = truck.Node().Position();
    RunFor(1.0f);
    ExpectNear(truck.Node().Position(), stopped, 1e-4f);
    // Without any slowing, 4 s at 20 units a second would cover 80 units and end at z = -200.
    EXPECT_GT(stopped.z, -200.0f) << "it stopped within the run-down, not at the route's end";
}

TEST_F(DeliveryTruckTest, ARestartedDriveKeepsDrivingAfterTheOldStopRunsOut) {
    game::DeliveryRoute& route = MakeRoute({{0, 0, 0}, {2000, 0, 0}}, 3.0f);
    DeliveryTruck& truck = MakeTruck();
    truck.Init(route);
    truck.StartDrive();
    RunFor(1.0f);
    for (int hit = 0; hit < 4; ++hit) {
        truck.DamageTruck(0.25f);  // a wreck: the finish reports a failed delivery
    }
    truck.FinishCarDelivery();
    // Half a second of the 4 s run-down passes here, so about 3.5 s of it are left when the
    // delivery is restarted.
    RunFor(0.5f);
    truck.RestartDelivery();
    EXPECT_FLOAT_EQ(truck.Damage(), 0.0f);
    ExpectNear(truck.Node().Position(), {0, 0, 0});
    // The drive starts again after a second of real time.
    engine.GetTime().SetTimeScale(0.5f);
    RunFor(0.9f);
    EXPECT_FALSE(truck.IsDriving()) << "the truck waits at the spawn point";
    ExpectNear(truck.Node().Position(), {0, 0, 0});
    RunFor(0.2f);
    engine.GetTime().SetTimeScale(1.0f);
    EXPECT_TRUE(truck.IsDriving()) << "the delay counts real time, not game time";
    // Six seconds go well past the end of the old run-down, which would have stopped the new drive
    // if it were still pending.
    RunFor(6.0f);
    EXPECT_TRUE(truck.IsDriving());
    const float x = truck.Node().Position().x;
    RunFor(1.0f);
    EXPECT_NEAR(truck.Node().Position().x - x, 35.0f, 0.5f) << "at full speed";
}

#if CARFACTORY_HAS_BULLET
// The truck's own wheels and body move it here, so the test is built only with the physics
// library. In this mode IsDriving turns false right at the finish.
TEST_F(DeliveryTruckTest, PhysicsModeDrivesAStraightRouteToItsFinishAndBrakes) {
    engine::Scene& scene = engine.GetScene();
    scene.CreateNode("Ground").AddComponent<engine::GroundPlane>();
    // The route starts 1.2 above the ground, so the truck is dropped and needs time to settle
    // before it drives.
    game::DeliveryRoute& route = MakeRoute({{0, 1.2f, 0}, {400, 1.2f, 0}}, 3.0f);
    AddFinish(route, {80, 1, 0}, {2, 10, 20});
    DeliveryTruck& truck = MakeTruck();
    SetField(truck, "_usePhysics", true);
    engine::Rigidbody& body = truck.Node().AddComponent<engine::Rigidbody>();
    body.SetMass(400.0f);
    body.SetBox(Vec3(1.8f, 0.6f, 4.0f), Vec3(0.0f));
    // A lower centre of mass makes the body less likely to tip over.
    body.SetCenterOfMass(Vec3(0.0f, -0.3f, 0.0f));
    const char* wheelFields[] = {"_frontLeftWheel", "_frontRightWheel", "_rearLeftWheel",
                                 "_rearRightWheel"};
    // Field names are matched letter for letter, so these must be spelled as the truck lists them.
    // The arrays run in parallel: index i is the same wheel in each, front before rear and left
    // before right.
    const char* modelFields[] = {"_frontLeftTransform", "_frontRightTransform",
                                 "_rearLeftTransform", "_rearRightTransfrom"};
    const Vec3 mounts[] = {
        {-0.9f, -0.1f, 1.4f}, {0.9f, -0.1f, 1.4f}, {-0.9f, -0.1f, -1.4f}, {0.9f, -0.1f, -1.4f}};
    std::vector<engine::WheelCollider*> wheels;
    std::vector<engine::SceneNode*> models;
    for (int i = 0; i < 4; ++i) {
        engine::SceneNode& mount = Node(wheelFields[i], {}, &truck.Node());
        mount.SetLocalPosition(mounts[i]);
        engine::WheelCollider& wheel = mount.AddComponent<engine::WheelCollider>();
        wheel.SetRadius(0.35f);
        wheels.push_back(&wheel);
        SetField(truck, wheelFields[i], engine::Ref<engine::WheelCollider>(wheel));
        models.push_back(&Node(modelFields[i], {}, &truck.Node()));
        SetField(truck, modelFields[i], engine::Ref<engine::SceneNode>(*models.back()));
    }
    SetField(truck, "_rigidbody", engine::Ref<engine::Rigidbody>(body));
    SetField(truck, "_torque", 300.0f);

    truck.Init(route);
    RunFor(1.0f);  // settles on its wheels
    truck.StartDrive();
    double finishedAt = -1.0;
    for (int frame = 0; frame < 60 * 20 && finishedAt < 0.0; ++frame) {
        Frames(1);
        // The end of the drive marks the finish. The collider, 4 long, touches the volume's near
        // face at x = 79 when the centre is at about 77, within the tolerance of 4 below.
        if (!truck.IsDriving()) {
            finishedAt = Now();
        }
    }
    ASSERT_GT(finishedAt, 0.0) << "the truck never reached the finish";
    EXPECT_NEAR(truck.Node().Position().x, 80.0f, 4.0f);
    EXPECT_NEAR(truck.Node().Position().z, 0.0f, 1.0f) << "it kept to the route's line";
    for (engine::WheelCollider* wheel : wheels) {
        EXPECT_EQ(wheel->BrakeTorque(), DeliveryTruck::BREAKE_TORQUE);
        EXPECT_EQ(wheel->SteerAngle(), 0.0f);
    }
    // The wheel models followed their colliders while it drove.
    Vec3 position;
    engine::Quat rotation;
    wheels[0]->GetWorldPose(position, rotation);
    // A model that had not been moved would still sit at the truck's origin, about 1.7 from the
    // wheel's mount, so 0.5 tells the two apart.
    EXPECT_LT(glm::distance(models[0]->Position(), position), 0.5f);
    RunFor(3.0f);
    EXPECT_LT(glm::length(body.Velocity()), 0.5f) << "braked to a stop";
}
#endif

// Four damage levels, each with its mesh per truck part, smoke at level 2 and fire at level 3.
class TruckDamageTest : public fixtures::DeliveryFixture {
protected:
    TruckDamageTest() : route(MakeRoute({{0, 0, 0}, {5000, 0, 0}}, 3.0f)), truck(MakeTruck()) {
        engine::SceneNode& body = Node("Body", {}, &truck.Node());
        holder = &body.AddComponent<engine::MeshHolder>();
        game::SerializedDictionary<engine::Ref<engine::MeshHolder>, game::CarVisualMeshes> visuals;
        // A mesh's place in the list is the damage level at which it is shown.
        visuals[*holder] = game::CarVisualMeshes{{"box", "sphere", "cylinder", "plane"}};
        SetField(truck, "_visualsDict", visuals);
        smoke = &Node("Smoke", {}, &truck.Node()).AddComponent<engine::ParticleEffect>();
        fire = &Node("Fire", {}, &truck.Node()).AddComponent<engine::ParticleEffect>();
        SetField(truck, "_smokeEffect", engine::Ref<engine::ParticleEffect>(*smoke));
        SetField(truck, "_fireEffect", engine::Ref<engine::ParticleEffect>(*fire));
        truck.Init(route);
        // Hits and repairs count only during a drive, so the fixture starts one.
        truck.StartDrive();
    }

    // Smoke and fire exclude each other: the smoke goes out again when the fire starts.
    void ExpectLevel(int level) {
        const char* meshes[] = {"box", "sphere", "cylinder", "plane"};
        EXPECT_EQ(holder->MeshName(), meshes[level]);
        EXPECT_EQ(smoke->Node().ActiveSelf(), level == 2);
        EXPECT_EQ(fire->Node().ActiveSelf(), level == 3);
    }

    game::DeliveryRoute& route;
    DeliveryTruck& truck;
    engine::MeshHolder* holder = nullptr;
    engine::ParticleEffect* smoke = nullptr;
    engine::ParticleEffect* fire = nullptr;
};

TEST_F(TruckDamageTest, HitsRaiseTheDamageUntilWreckedAndRepairsLowerItWithoutBounds) {
    ExpectLevel(0);
    struct Step {
        const char* name;
        bool hit;
        float amount;
        float damage;
        int level;
    };
    // Quarters add up exactly in floating point, so the boundary cases really hit 0.5 and 0.75.
    // Level 1 reaches up to 0.5, level 2 up to 0.75 and level 3 lies above. The level follows the
    // current damage both ways: 0.5 gives level 1 after hits and after repairs alike.
    const Step steps[] = {
        {"first hit", true, 0.25f, 0.25f, 1},
        {"exactly 0.5 is still level 1", true, 0.25f, 0.5f, 1},
        {"exactly 0.75 is level 2", true, 0.25f, 0.75f, 2},
        {"the wrecking hit", true, 0.25f, 1.0f, 3},
        {"a wreck takes no more hits", true, 0.25f, 1.0f, 3},
        {"a wreck can be repaired", false, 0.2f, 0.8f, 3},
        {"down to level 2", false, 0.3f, 0.5f, 1},
        {"below zero", false, 0.7f, -0.2f, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.hit) {
            truck.DamageTruck(step.amount);
        } else {
            truck.RepairTruck(step.amount);
        }
        EXPECT_NEAR(truck.Damage(), step.damage, 1e-5f);
        ExpectLevel(step.level);
    }
}

TEST_F(TruckDamageTest, AHitAboveOneCanBeRepairedBackToASuccessfulDelivery) {
    truck.DamageTruck(0.9f);
    // The hit is accepted because the damage was still below 1, and it is added in full: 0.9 +
    // 0.25 = 1.15, not cut to 1.
    truck.DamageTruck(0.25f);
    EXPECT_NEAR(truck.Damage(), 1.15f, 1e-5f);
    EXPECT_FALSE(truck.IsDeliverySuccess());
    truck.RepairTruck(0.2f);
    EXPECT_NEAR(truck.Damage(), 0.95f, 1e-5f);
    EXPECT_TRUE(truck.IsDeliverySuccess());
    // Success and looks have different limits: 0.95 is below 1, so the delivery counts, but above
    // 0.75, so the truck still burns.
    ExpectLevel(3);
}

TEST_F(TruckDamageTest, NeitherHitsNorRepairsCountWhileImmuneOrNotDriving) {
    truck.DamageTruck(0.25f);
    truck.SetIsImmuneToDamage(true);
    truck.DamageTruck(0.25f);
    truck.RepairTruck(0.25f);
    EXPECT_NEAR(truck.Damage(), 0.25f, 1e-5f);

    truck.Init(route);  // idle at the start, no longer immune
    EXPECT_FALSE(truck.IsImmuneToDamage());
    EXPECT_EQ(truck.Damage(), 0.0f);
    ExpectLevel(0);
    // Init left the truck idle, so neither of these two calls changes the damage.
    truck.DamageTruck(0.25f);
    truck.RepairTruck(0.25f);
    EXPECT_EQ(truck.Damage(), 0.0f);
}

// The truck's decks: three spots below, the rest above, each reached up its ramp.
class TruckLoadTest : public fixtures::DeliveryFixture {
protected:
    TruckLoadTest() : truck(MakeTruck()) {
        std::vector<Vec3> spots;
        for (int i = 0; i < 7; ++i) {
            spots.emplace_back(static_cast<float>(i), 1.0f, 0.0f);
        }
        // The spots and ramps are children of the truck, so they move and turn with it.
        carSpots = Nodes("Spot", spots, &truck.Node());
        lowerRamp = Nodes("Lower", {{-10, 0, 0}, {-5, 0.5f, 0}}, &truck.Node());
        upperRamp = Nodes("Upper", {{-10, 0, 1}, {-5, 2, 1}}, &truck.Node());
        SetField(truck, "_carSpots", carSpots);
        SetField(truck, "_lowerRampPath", lowerRamp);
        SetField(truck, "_upperRampPath", upperRamp);
    }

    game::Car& MakeCar(const std::string& name, Vec3 position) {
        return Node(name, position).AddComponent<game::Car>();
    }
    // A car with one wheel at its front-left place, whose spin the car collects when it wakes.
    game::Car& MakeCarWithWheel(const std::string& name, Vec3 position) {
        engine::SceneNode& node = Node(name, position);
        // The node is inactive while it is put together, so the car wakes only at the end, when
        // its wheel place is set and the spin is there to be collected.
        node.SetActive(false);
        engine::SceneNode& place = Node(name + " FL", position, &node);
        auto& spin = Node(name + " Wheel", position, &place).AddComponent<engine::TweenAnimation>();
        spin.SetKind(engine::TweenAnimationKind::LocalRotateAdd);
        spin.SetEndValue({360, 0, 0});
        spin.SetDuration(0.5f);
        spin.SetLoops(-1, engine::LoopType::Incremental);
        game::Car& car = node.AddComponent<game::Car>();
        SetField(car, "_frontLeftWheelPosition", engine::Ref<engine::SceneNode>(place));
        node.SetActive(true);
        return car;
    }
    static bool Spinning(const game::Car& car) {
        bool any = false;
        for (const engine::Ref<engine::TweenAnimation>& spin : car.WheelsAnimations()) {
            // A wheel place without a spin may leave an empty reference, so each is tested before
            // use. One playing spin is enough.
            any = any || (spin && spin->GetTween().IsPlaying());
        }
        return any;
    }

    DeliveryTruck& truck;
    fixtures::NodeRefs carSpots;
    fixtures::NodeRefs lowerRamp;
    fixtures::NodeRefs upperRamp;
};

TEST_F(TruckLoadTest, EachCarIsSentUpItsDeckToItsSpot) {
    struct Case {
        int car;
        fixtures::NodeRefs path;
    };
    const fixtures::NodeRefs& s = carSpots;
    // Cars 0 to 2 go straight from the lower ramp to their own spot. Numbers outside the seven
    // spots, such as 7 and -1, get an empty path.
    const Case cases[] = {
        {0, {lowerRamp[0], lowerRamp[1], s[0]}},
        {2, {lowerRamp[0], lowerRamp[1], s[2]}},
        // Upper-deck cars enter at the far end and roll forward past the empty spots.
        {3, {upperRamp[0], upperRamp[1], s[6], s[5], s[4], s[3]}},
        {6, {upperRamp[0], upperRamp[1], s[6]}},
        {7, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        EXPECT_EQ(truck.GetProducedCarPath(c.car), c.path);
    }
}

TEST_F(TruckLoadTest, LoadedCarsSitOnTheirSpotsWhereTheyArrived) {
    for (int i = 0; i < 3; ++i) {
        // The car stands 0.2 above its spot, so a load that snapped it into place would show up in
        // the position check below.
        game::Car& car = MakeCar("Car" + std::to_string(i), Vec3(static_cast<float>(i), 1.2f, 0));
        truck.LoadProducedCar(car, i);
        EXPECT_EQ(car.Node().Parent(), carSpots[static_cast<size_t>(i)].Get());
        ExpectNear(car.Node().Position(), Vec3(static_cast<float>(i), 1.2f, 0));
    }
    ASSERT_EQ(truck.TransportedCars().size(), 3u);
    // Only the exact count finishes the loading.
    EXPECT_TRUE(truck.IsLastCarLoaded(3));
    EXPECT_FALSE(truck.IsLastCarLoaded(5));
    EXPECT_FALSE(truck.IsLastCarLoaded(2));
}

TEST_F(TruckLoadTest, ANewRouteClearsTheLoadAndShowsTheRamp) {
    engine::SceneNode& ramp = Node("Ramp", {}, &truck.Node());
    ramp.SetActive(false);
    SetField(truck, "_ramp", engine::Ref<engine::SceneNode>(ramp));
    game::Car& car = MakeCar("Car", {});
    truck.LoadProducedCar(car, 0);
    // This reference turns false once the car is destroyed, which lets the test look at it safely
    // afterwards.
    const engine::Ref<game::Car> loaded(car);
    truck.Init(MakeRoute({{0, 0, 0}, {100, 0, 0}}, 3.0f));
    EXPECT_TRUE(truck.TransportedCars().empty());
    EXPECT_TRUE(ramp.ActiveSelf());
    // The list of cars is cleared inside Init, but the car itself is expected to be gone only
    // after a frame.
    Frames(1);
    EXPECT_FALSE(loaded) << "the previous load is destroyed";
}

TEST(TruckPricesTest, IncomeAndCheckpointGainsOfALoad) {
    struct Income {
        int64_t carPrice;
        size_t cars;
        int64_t income;
    };
    // Income is price times cars, and a negative price counts as zero: -150 for three cars gives
    // 0, not -450.
    for (const Income& c :
         {Income{1000, 3, 3000}, Income{750, 3, 2250}, Income{-150, 3, 0}, Income{1000, 0, 0}}) {
        SCOPED_TRACE(c.carPrice);
        EXPECT_EQ(DeliveryTruck::LoadIncome(c.carPrice, c.cars), c.income);
    }
    struct Gain {
        const char* name;
        int64_t carPrice;
        int cars;
        float factor;
        int64_t gain;
    };
    // The gain is price x cars x factor, so 1000 x 5 x 0.1 = 500. Ties go to the even number: 2.5
    // becomes 2 and 3.5 becomes 4. The price passed in already reflects the damage, hence 500 in
    // the second case.
    const Gain gains[] = {
        {"intact load of five", 1000, 5, 0.1f, 500},
        {"the same at damage 0.5", 500, 5, 0.1f, 250},
        {"a worthless load gains nothing", -150, 5, 0.1f, 0},
        {"halves round to even, down", 5, 1, 0.5f, 2},
        {"halves round to even, up", 7, 1, 0.5f, 4},
        {"beyond 32 bits saturates", 1'000'000'000, 7, 1.0f, std::numeric_limits<int32_t>::max()},
    };
    for (const Gain& g : gains) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(DeliveryTruck::CheckpointPrice(g.carPrice, g.cars, g.factor), g.gain);
    }
}

// A load of three sold at the finish: the cars leave the truck last-loaded first, 1.15 s apart.
TEST_F(TruckLoadTest, TheSaleLiftsTheCarsOffOneByOne) {
    const fixtures::NodeRefs toCustomers = Nodes("ToCustomers", {{0, 0, 10}, {0, 0, 30}});
    SetField(truck, "_carPathToCustomersQueque", toCustomers);
    game::DeliveryRoute& route = MakeRoute({{0, 0, 0}, {5000, 0, 0}}, 3.0f);
    // Init comes before the loading, because it clears any load and turns the truck to face +x,
    // which moves the spots where the cars are made.
    truck.Init(route);
    std::vector<engine::Ref<game::Car>> cars;
    for (int i = 0; i < 3; ++i) {
        game::Car& car =
            MakeCar("Car" + std::to_string(i), carSpots[static_cast<size_t>(i)]->Position());
        truck.LoadProducedCar(car, i);
        cars.emplace_back(car);
    }
    truck.StartDrive();
    RunFor(0.5f);
    truck.FinishCarDelivery();
    const double finish = Now();
    const Vec3 landing = toCustomers[0]->Position();
    // When each car reaches the first node of the customers' path, in seconds after the finish.
    std::vector<double> landed(3, -1.0);
    // The last car is due at 2.9 + 2 x 1.15 = 5.2 s, so 6 s covers all three.
    while (Now() - finish < 6.0) {
        Frames(1);
        for (size_t i = 0; i < 3; ++i) {
            if (landed[i] < 0.0 && cars[i] &&
                glm::distance(cars[i]->Node().Position(), landing) < 0.05f) {
                landed[i] = Now() - finish;
                // By the time it lands, the car has been shrunk to 0.6 of its size.
                EXPECT_NEAR(cars[i]->Node().LocalScale().x, 0.6f, 1e-4f);
            }
        }
    }
    EXPECT_NEAR(landed[2], 2.9, 0.05);
    EXPECT_NEAR(landed[1], 4.05, 0.05);
    EXPECT_NEAR(landed[0], 5.2, 0.05);
}

// A sold car rides on from where it landed to the customers at 8 units per second, and half a
// second after it arrives drives away and goes; its wheels spin on both rides and only then.
TEST_F(TruckLoadTest, ASoldCarRidesToTheCustomersAndAwayWithItsWheelsSpinning) {
    const fixtures::NodeRefs toCustomers = Nodes("ToCustomers", {{0, 0, 10}, {0, 0, 30}});
    const fixtures::NodeRefs away = Nodes("Away", {{20, 0, 30}, {40, 0, 30}});
    SetField(truck, "_carPathToCustomersQueque", toCustomers);
    SetField(truck, "_driveAwayPath", away);
    truck.Init(MakeRoute({{0, 0, 0}, {5000, 0, 0}}, 3.0f));
    game::Car& car = MakeCarWithWheel("Car", carSpots[0]->Position());
    const engine::Ref<game::Car> sold(car);
    truck.LoadProducedCar(car, 0);
    truck.StartDrive();
    RunFor(0.5f);
    truck.FinishCarDelivery();
    const double finish = Now();
    const Vec3 landing = toCustomers[0]->Position();
    const Vec3 customers = toCustomers[1]->Position();
    // The expected time is measured on the same kind of curve as the ride. The straight distance
    // is 20 units, which takes 2.5 s at this speed.
    const float toCustomersTime =
        engine::Tweens::PathLength(landing, {landing, customers}, engine::PathType::CatmullRom) /
        8.0f;
    double landed = -1.0;
    double arrived = -1.0;
    bool spunBeforeLanding = false;
    bool spunOnTheWay = false;
    bool spunWhileWaiting = false;
    bool spunDrivingAway = false;
    // The loop ends when the car is destroyed, with 12 s as the limit if it never is.
    while (sold && Now() - finish < 12.0) {
        Frames(1);
        // The car may be destroyed during the frame just run, so it is checked again before it is
        // used.
        if (!sold) {
            break;
        }
        const Vec3 at = sold->Node().Position();
        const bool spinning = Spinning(*sold);
        const double now = Now() - finish;
        // The branches follow the car through its phases in order: lifted off, riding to the
        // customers, waiting, driving away. Each recorded time opens the next phase, and the spin
        // is noted separately for each.
        if (landed < 0.0) {
            spunBeforeLanding = spunBeforeLanding || spinning;
            if (glm::distance(at, landing) < 0.05f) {
                landed = now;
            }
        } else if (arrived < 0.0) {
            spunOnTheWay = spunOnTheWay || spinning;
            if (glm::distance(at, customers) < 0.05f) {
                arrived = now;
            }
        } else if (now < arrived + 0.45) {
            spunWhileWaiting = spunWhileWaiting || spinning;
        } else if (now > arrived + 0.55) {
            spunDrivingAway = spunDrivingAway || spinning;
        }
    }
    EXPECT_NEAR(landed, 2.9, 0.05);
    EXPECT_NEAR(arrived - landed, toCustomersTime, 0.05);
    EXPECT_FALSE(spunBeforeLanding) << "the lift off the truck carries the car";
    EXPECT_TRUE(spunOnTheWay);
    EXPECT_FALSE(spunWhileWaiting) << "the wheels stop at the customers";
    EXPECT_TRUE(spunDrivingAway);
    EXPECT_FALSE(sold) << "the car goes at the end of the drive away";
}

// The finish stops the truck from its trigger, but the run-down is the truck's: it ends even when
// the route goes at once.
TEST_F(DeliveryTruckTest, TheRunDownAtTheFinishEndsWhenTheRouteIsGone) {
    game::DeliveryRoute& route = MakeRoute({{0, 0, 0}, {2000, 0, 0}}, 3.0f);
    AddFinish(route, {100, 0, 0}, {2, 10, 10});
    DeliveryTruck& truck = MakeTruck();
    truck.Init(route);
    truck.StartDrive();
    // At x = 105 the truck is past the volume and already running down. At 35 units a second that
    // takes about 3 s, well inside the limit of 10 s.
    for (int frame = 0; frame < 60 * 10 && truck.Node().Position().x < 105.0f; ++frame) {
        Frames(1);
    }
    ASSERT_GE(truck.Node().Position().x, 105.0f) << "the truck never passed the finish";
    // The waypoints and the finish volume belong to this node and go with it, leaving the truck to
    // complete its stop alone.
    engine.GetScene().Destroy(route.Node());
    RunFor(4.1f);
    EXPECT_FALSE(truck.IsDriving());
    const Vec3 stopped = truck.Node().Position();
    RunFor(1.0f);
    ExpectNear(truck.Node().Position(), stopped, 1e-4f);
}

}  // namespace
