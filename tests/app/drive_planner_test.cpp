// The drive planner plays the truck's next moments as the game drives it: on a straight road it
// keeps its line or moves across to the offset it is given, and of the offsets it could choose it
// takes one whose drive meets no car, through a checkpoint when it can, or, driving carelessly,
// one into the car it goes for.
#include "app/drive_planner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using app::DrivePlanner;
using app::FlatBox;
using app::RoadBody;
using app::TruckDrive;

// A straight road along +z, its offsets along +x (a truck facing +z has +x on its right), and
// the game's truck at its start: 35 units a second, steering as authored, a box 2.8 by 16.
struct StraightRoad {
    std::vector<engine::Vec3> line;

    StraightRoad() {
        for (int i = 0; i <= 60; ++i) {
            line.emplace_back(0.0f, 0.0f, 10.0f * static_cast<float>(i));
        }
    }

    TruckDrive Truck(float x = 0.0f, float offset = 0.0f) const {
        TruckDrive truck;
        truck.position = {x, 0.0f, 20.0f};
        truck.waypoint = 3;
        truck.offset = offset;
        truck.target = line[3] + engine::Vec3(offset, 0.0f, 0.0f);
        truck.speed = 35.0f;
        truck.steerPower = 20.0f;
        truck.maxSteeringAngle = 30.0f;
        truck.boxCenter = {0.0f, 1.9f, 3.8f};
        truck.boxHalf = {1.4f, 1.9f, 8.0f};
        truck.line = &line;
        truck.lateral = {1.0f, 0.0f, 0.0f};
        truck.maxOffset = 3.5f;
        return truck;
    }
};

// An oncoming sedan in the lane at `x`, `ahead` units in front of the truck's nose.
RoadBody Oncoming(float x, float ahead, float weight = 1.0f) {
    return {{{x, 20.0f + 11.8f + ahead}, {0.0f, -1.0f}, {1.0f, 2.2f}}, {0.0f, -12.0f}, weight};
}

// Whether the truck steering to `offset` meets `body` in the planner's forecast.
bool Meets(const DrivePlanner& planner, const TruckDrive& truck, float offset,
           const RoadBody& body) {
    const float dt = DrivePlanner::Settings{}.frameTime;
    const std::vector<FlatBox> drive = planner.Forecast(truck, offset);
    for (size_t frame = 0; frame < drive.size(); ++frame) {
        FlatBox box = body.box;
        box.center += body.velocity * (dt * static_cast<float>(frame + 1));
        if (drive[frame].Overlaps(box)) {
            return true;
        }
    }
    return false;
}

TEST(DrivePlannerTest, BoxesOverlapOnlyWhenTheyMeetSeenFromAbove) {
    const FlatBox truck{{0.0f, 0.0f}, {0.0f, 1.0f}, {1.4f, 8.0f}};
    EXPECT_TRUE(truck.Overlaps({{2.3f, 7.0f}, {0.0f, -1.0f}, {1.0f, 2.2f}}));
    EXPECT_FALSE(truck.Overlaps({{2.5f, 7.0f}, {0.0f, -1.0f}, {1.0f, 2.2f}}));
    EXPECT_FALSE(truck.Overlaps({{0.0f, 10.5f}, {0.0f, -1.0f}, {1.0f, 2.2f}}));
    // Turned across the road a car reaches sideways by half its length.
    EXPECT_TRUE(truck.Overlaps({{3.5f, 0.0f}, {1.0f, 0.0f}, {1.0f, 2.2f}}));
    EXPECT_FALSE(truck.Overlaps({{3.5f, 0.0f}, {0.0f, 1.0f}, {1.0f, 2.2f}}));
    // A truck at 45 degrees reaches past its half width.
    const float d = std::sqrt(0.5f);
    const FlatBox turned{{0.0f, 0.0f}, {d, d}, {1.4f, 8.0f}};
    EXPECT_TRUE(turned.Overlaps({{5.0f, 5.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}}));
    EXPECT_FALSE(truck.Overlaps({{5.0f, 5.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}}));
}

TEST(DrivePlannerTest, TheForecastDrivesTheTruckAsTheGameDoes) {
    const StraightRoad road;
    const DrivePlanner planner;
    const std::vector<FlatBox> straight = planner.Forecast(road.Truck(), 0.0f);
    ASSERT_FALSE(straight.empty());
    const DrivePlanner::Settings settings;
    const float seconds = settings.frameTime * static_cast<float>(straight.size());
    EXPECT_NEAR(straight.back().center.y, 20.0f + 3.8f + 35.0f * seconds, 0.01f)
        << "at the truck's speed, its box ahead of its node";
    for (const FlatBox& box : straight) {
        EXPECT_NEAR(box.center.x, 0.0f, 1e-3f) << "on its line, unsteered";
    }
    const std::vector<FlatBox> across = planner.Forecast(road.Truck(), 2.5f);
    ASSERT_EQ(across.size(), straight.size());
    EXPECT_GT(across[across.size() / 4].center.x, 0.1f) << "it turns towards the new offset";
    EXPECT_NEAR(across.back().center.x, 2.5f, 1.0f) << "and is about there by the end";
    EXPECT_EQ(planner.Forecast(road.Truck(), -9.0f).back().center.x,
              planner.Forecast(road.Truck(), -3.5f).back().center.x)
        << "offsets beyond the road's edge are held at the edge";
}

TEST(DrivePlannerTest, KeepsOffTheTrafficAndTakesCheckpointsWhenItCan) {
    const StraightRoad road;
    const DrivePlanner planner;
    const TruckDrive truck = road.Truck();
    EXPECT_EQ(planner.Choose(truck, {}, {}), 0.0f) << "an empty road keeps the line";

    // Meeting the truck in about 1.2 s: time enough to get out of its way.
    const std::vector<RoadBody> ahead{Oncoming(0.0f, 55.0f)};
    ASSERT_TRUE(Meets(planner, truck, 0.0f, ahead[0]));
    const float away = planner.Choose(truck, ahead, {});
    EXPECT_FALSE(Meets(planner, truck, away, ahead[0]))
        << "a car coming down the truck's line moves it off, to " << away;

    const std::vector<RoadBody> lanes{Oncoming(-3.5f, 25.0f), Oncoming(3.5f, 25.0f)};
    const float middle = planner.Choose(truck, lanes, {});
    EXPECT_LT(std::abs(middle), 0.7f) << "between cars in both lanes it keeps the middle";
    EXPECT_FALSE(Meets(planner, truck, middle, lanes[0]) ||
                 Meets(planner, truck, middle, lanes[1]));

    const RoadBody gate{{{3.0f, 70.0f}, {0.0f, 1.0f}, {0.9f, 0.8f}}, {}, 1.0f};
    ASSERT_FALSE(Meets(planner, truck, 0.0f, gate));
    const float through = planner.Choose(truck, {}, std::vector<RoadBody>{gate});
    EXPECT_TRUE(Meets(planner, truck, through, gate))
        << "a checkpoint draws the truck, to " << through;

    const std::vector<RoadBody> guarded{Oncoming(3.0f, 25.0f)};
    const float safe = planner.Choose(truck, guarded, std::vector<RoadBody>{gate});
    EXPECT_FALSE(Meets(planner, truck, safe, guarded[0]))
        << "a car in front of the checkpoint wins over it";
}

TEST(DrivePlannerTest, ACarOnALaneIsFollowedRoundItsTurns) {
    // A lane running 10 units along +z, then turning to +x.
    const std::vector<engine::Vec2> lane{{0.0f, 0.0f}, {0.0f, 10.0f}, {10.0f, 10.0f}};
    RoadBody car;
    car.box = {{0.0f, 3.0f}, {0.0f, 1.0f}, {1.0f, 2.2f}};
    car.velocity = {0.0f, 5.0f};
    car.lane = &lane;
    car.along = 2.0f;
    car.speed = 5.0f;
    car.centerAhead = 1.0f;
    const FlatBox soon = car.At(1.0f);
    EXPECT_NEAR(soon.center.x, 0.0f, 1e-4f);
    EXPECT_NEAR(soon.center.y, 8.0f, 1e-4f) << "7 along the lane, its box 1 ahead of that";
    const FlatBox later = car.At(2.0f);
    EXPECT_NEAR(later.center.x, 3.0f, 1e-4f) << "round the corner: 12 along, box 1 ahead";
    EXPECT_NEAR(later.center.y, 10.0f, 1e-4f);
    EXPECT_NEAR(later.forward.x, 1.0f, 1e-4f) << "and facing the new way";
    const FlatBox beyond = car.At(4.0f);
    EXPECT_NEAR(beyond.center.x, 13.0f, 1e-4f) << "past the lane's end it goes straight on";
    // Asked for later and later times, the walk along the lane carries on where it was.
    size_t segment = 0;
    float start = 0.0f;
    for (const float seconds : {0.5f, 1.0f, 2.0f, 4.0f}) {
        const FlatBox walked = car.At(seconds, segment, start);
        EXPECT_EQ(walked.center, car.At(seconds).center) << seconds;
    }
    RoadBody free = car;
    free.lane = nullptr;
    EXPECT_EQ(free.At(2.0f).center, engine::Vec2(0.0f, 13.0f)) << "off a lane, its velocity";
}

TEST(DrivePlannerTest, ACarelessDriverGoesForTheCarsItMinds) {
    const StraightRoad road;
    const DrivePlanner careless(DrivePlanner::Careless());
    const TruckDrive truck = road.Truck();
    const std::vector<RoadBody> car{Oncoming(3.0f, 40.0f)};
    ASSERT_FALSE(Meets(careless, truck, 0.0f, car[0]));
    EXPECT_TRUE(Meets(careless, truck, careless.Choose(truck, car, {}), car[0]))
        << "it steers into the car";
    const std::vector<RoadBody> unminded{Oncoming(3.0f, 40.0f, 0.0f)};
    EXPECT_EQ(careless.Choose(truck, unminded, {}), 0.0f) << "and keeps its line past the others";
    const std::vector<RoadBody> gate{{{{3.0f, 70.0f}, {0.0f, 1.0f}, {0.9f, 0.8f}}, {}, 1.0f}};
    EXPECT_EQ(careless.Choose(truck, {}, gate), 0.0f) << "checkpoints are nothing to it";
}

}  // namespace
