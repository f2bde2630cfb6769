#include "game/delivery/traffic_car.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/collision/sphere_collider.h"
#include "engine/core/guid.h"
#include "tests/fixtures/expect_vec.h"
#include "tests/game/delivery/delivery_fixture.h"

namespace {

using engine::Vec3;
using fixtures::SetField;
using game::DeliveryRoute;
using game::TrafficCar;

// A level with a main road A, B, C, D (band +-3 along +z) and a crossroad, and one traffic car
// template kept outside the scene, as templates are.
class TrafficTest : public fixtures::DeliveryFixture {
protected:
    TrafficTest()
        : route(MakeRoute({{0, 0, 0}, {1000, 0, 0}}, 3.0f)),
          carTemplate(std::make_unique<engine::SceneNode>("Traffic")) {
        TrafficCar& car = carTemplate->AddComponent<TrafficCar>();
        SetField(car, "_speed", carSpeed);
        engine::SphereCollider& trigger = carTemplate->AddComponent<engine::SphereCollider>();
        trigger.SetRadius(1.0f);
        trigger.SetTrigger(true);
        SetField(route, "_trafficCarsTemplates", std::vector<engine::Ref<TrafficCar>>{car});
        SetField(route, "_trafficCarsMainRoad",
                 Nodes("Main", {{0, 0, 50}, {10, 0, 50}, {20, 0, 50}, {30, 0, 50}}));
        SetField(route, "_crossroadPathLeft", Nodes("Left", {{0, 0, 80}, {0, 0, 90}}));
        SetField(route, "_crossroadPathRight", Nodes("Right", {{5, 0, 90}, {5, 0, 80}}));
    }
    ~TrafficTest() override { engine.GetScene().DestroyAll(); }

    engine::SceneNode* Pool() { return engine.GetScene().FindNode("Traffic Pool"); }
    size_t CarsMade() { return Pool() != nullptr ? Pool()->ChildCount() : 0; }
    // The pool is filled before the first car leaves; the cars handed out are the active ones.
    size_t CarsOnRoad() {
        size_t driving = 0;
        for (size_t i = 0; i < CarsMade(); ++i) {
            driving += Pool()->Child(i).ActiveSelf() ? 1 : 0;
        }
        return driving;
    }
    engine::SceneNode& FirstCarOnRoad() {
        for (size_t i = 0; i < CarsMade(); ++i) {
            if (Pool()->Child(i).ActiveSelf()) {
                return Pool()->Child(i);
            }
        }
        ADD_FAILURE() << "no car on the road";
        return Pool()->Child(0);
    }

    // Frame times at which cars left, over `seconds` (none comes back meanwhile).
    std::vector<double> SpawnTimes(float seconds) {
        std::vector<double> times;
        size_t made = CarsOnRoad();
        for (int frame = 0; frame < static_cast<int>(seconds / FRAME); ++frame) {
            Frames(1);
            for (; made < CarsOnRoad(); ++made) {
                times.push_back(Now());
            }
        }
        return times;
    }

    // Slow: no car finishes its path (about 30 units on the main road, 10 across the crossroad)
    // while spawns are counted (40 s at most), so every spawn makes a new car.
    float carSpeed = 0.5f;
    DeliveryRoute& route;
    std::unique_ptr<engine::SceneNode> carTemplate;
};

TEST_F(TrafficTest, TheMainRoadSendsACarAtOnceAndThenEveryThreeToFiveSeconds) {
    route.SimulateTraffic();
    EXPECT_EQ(CarsOnRoad(), 1u) << "the first car leaves in the frame the traffic starts";
    const double start = Now();
    std::vector<double> times = SpawnTimes(40.0f);
    times.insert(times.begin(), start);
    ASSERT_GE(times.size(), 8u);
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 3.0 - 1e-6);
        EXPECT_LE(times[i] - times[i - 1], 5.0 + FRAME + 1e-6);
    }
}

TEST_F(TrafficTest, TheCrossroadAddsADenserSecondStream) {
    SetField(route, "_hasCrossroad", true);
    route.SimulateTraffic();
    EXPECT_EQ(CarsOnRoad(), 2u) << "both streams send their first car at once";
    const std::vector<double> times = SpawnTimes(10.0f);
    // Main road 2 to 4 cars in 10 s, crossroad 4 to 7.
    EXPECT_GE(times.size(), 6u);
    EXPECT_LE(times.size(), 11u);
}

TEST_F(TrafficTest, MainRoadCarsEndInEitherLaneOfTheBand) {
    // The lanes are drawn by chance; a fixed sequence makes a run repeatable (unseeded, a run
    // could draw the same lane for every car of the minute).
    engine::Guid::SetDeterministicSeed(7);
    carSpeed = 1000.0f;
    SetField(*carTemplate->GetComponent<TrafficCar>(), "_speed", carSpeed);
    route.SimulateTraffic();
    std::set<float> lanes;
    for (int frame = 0; frame < 60 * 60 && lanes.size() < 2; ++frame) {
        Frames(1);
        for (size_t i = 0; i < CarsMade(); ++i) {
            engine::SceneNode& car = Pool()->Child(i);
            if (!car.ActiveSelf()) {
                // Parked where its path ended: at D, shifted to one side of the band.
                EXPECT_NEAR(car.Position().x, 30.0f, 1e-3f);
                lanes.insert(std::round(car.Position().z - 50.0f));
            }
        }
    }
    engine::Guid::SetDeterministicSeed(std::nullopt);
    EXPECT_EQ(lanes, (std::set<float>{-3.0f, 3.0f}));
}

TEST_F(TrafficTest, TheFinishStopsBothStreamsAtOnce) {
    SetField(route, "_hasCrossroad", true);
    AddFinish(route, {500, 0, 0}, {2, 10, 10});
    route.SimulateTraffic();
    RunFor(1.0f);
    game::DeliveryTruck& truck = MakeTruck();
    truck.Init(route);
    truck.Node().SetPosition({500, 0, 0});  // driven into the finish
    truck.StartDrive();
    Frames(2);
    const size_t driving = CarsOnRoad();
    RunFor(10.0f);
    EXPECT_EQ(CarsOnRoad(), driving);
}

TEST_F(TrafficTest, EveryTouchOfTheTruckDamagesIt) {
    route.SimulateTraffic();
    engine::SceneNode& car = FirstCarOnRoad();
    game::DeliveryTruck& truck = MakeTruck();
    SetField(truck, "_speed", 0.0f);
    truck.Init(route);
    truck.StartDrive();
    const Vec3 truckAt = truck.Node().Position();
    for (float expected : {0.25f, 0.5f}) {
        car.SetPosition(truckAt);
        Frames(2);
        EXPECT_NEAR(truck.Damage(), expected, 1e-6f);
        car.SetPosition(truckAt + Vec3(0, 0, 20));
        Frames(2);
    }
    EXPECT_TRUE(car.ActiveSelf()) << "a hit does not take the car off the road";
}

TEST_F(TrafficTest, CheckpointsRepairTheTruckOnEveryPassage) {
    game::DeliveryTruck& truck = MakeTruck();
    SetField(truck, "_speed", 0.0f);
    truck.Init(route);
    truck.StartDrive();
    truck.DamageTruck(0.5f);
    engine::SceneNode& gate = Node("Gate", {0, 0, 40});
    AddBox(gate, {4, 4, 1}, true);
    SetField(gate.AddComponent<game::Checkpoint>(), "_value", 0.3f);
    for (float expected : {0.2f, -0.1f}) {
        gate.SetPosition(truck.Node().Position());
        Frames(2);
        EXPECT_NEAR(truck.Damage(), expected, 1e-6f);
        gate.SetPosition({0, 0, 40});
        Frames(2);
    }
}

TEST_F(TrafficTest, ALevelEventParksTheCarsOnTheRoadWithTheirDrivesKilled) {
    route.SimulateTraffic();
    RunFor(8.0f);
    ASSERT_GE(CarsOnRoad(), 2u);
    game::GameManager::OnLevelCompleted.Raise();
    for (size_t i = 0; i < CarsMade(); ++i) {
        const engine::SceneNode& car = Pool()->Child(i);
        EXPECT_FALSE(car.ActiveSelf());
        EXPECT_FALSE(car.GetComponent<TrafficCar>()->IsDriving());
    }
}

// The route's traffic starts a car's drive, but the drive is the car's: it runs to the end of its
// path and the car parks there, even when the route has gone meanwhile.
TEST_F(TrafficTest, ACarDrivesOnAndParksWhenTheRouteThatSentItIsGone) {
    SetField(*carTemplate->GetComponent<TrafficCar>(), "_speed", 20.0f);
    route.SimulateTraffic();
    ASSERT_EQ(CarsMade(), 1u);
    const TrafficCar& car = *Pool()->Child(0).GetComponent<TrafficCar>();
    engine.GetScene().Destroy(route.Node());
    Frames(2);
    EXPECT_TRUE(car.IsDriving());
    RunFor(2.0f);
    EXPECT_FALSE(car.IsDriving());
    EXPECT_FALSE(car.Node().ActiveSelf()) << "parked in its pool at the end of its path";
}

}  // namespace
