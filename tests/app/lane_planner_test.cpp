// The lane planner keeps the truck off the traffic ahead and takes it through checkpoints when
// that is safe.
#include "app/lane_planner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using app::RoadThing;

// Runs one LanePlanner over a table of small road scenes and checks that the offset it picks lands
// in an accepted range. Traffic and checkpoints are written as {distance ahead, offset across}, so
// a negative distance lies behind the truck. A row whose low equals its high demands an exact
// offset.
struct Case {
    const char* label;
    float current;
    std::vector<RoadThing> traffic;
    std::vector<RoadThing> checkpoints;
    // The chosen offset lies within [low, high].
    float low;
    float high;
};

TEST(LanePlannerTest, AvoidsTrafficAndAimsAtCheckpoints) {
    const float max = 3.0f;
    const Case cases[] = {
        {"an empty road keeps the line", 1.0f, {}, {}, 1.0f, 1.0f},
        {"a car ahead in the line moves the truck off it", 0.0f, {{15, 0}}, {}, -3, -2.5f},
        {"a car at the right edge moves a truck there to the left", 3.0f, {{10, 3}}, {}, -3, 0.1f},
        {"a car far ahead does not matter yet", 0.0f, {{200, 0}}, {}, 0, 0},
        {"a car behind does not matter", 0.0f, {{-20, 0}}, {}, 0, 0},
        {"cars at both edges keep the middle", 0.0f, {{10, 3.3f}, {10, -3.3f}}, {}, -0.1f, 0.1f},
        {"a checkpoint ahead draws the truck", 0.0f, {}, {{30, 2}}, 1.9f, 2.1f},
        {"the nearest checkpoint counts", 0.0f, {}, {{50, -2}, {20, 2}}, 1.9f, 2.1f},
        {"a checkpoint passed does not", 0.0f, {}, {{-5, 2}}, 0, 0},
        {"a car in front of a checkpoint wins", 0.0f, {{10, 2}}, {{30, 2}}, -3, -0.5f},
        {"a checkpoint past the edge is met at the edge", 0.0f, {}, {{20, 3.5f}}, 2.9f, 3.0f},
    };
    const app::LanePlanner planner;
    for (const Case& c : cases) {
        // With a car at {15, 0} and the truck at 0, the free space is the same on both sides, yet
        // only -3 to -2.5 passes, so the row also pins the choice of side.
        const float chosen = planner.Choose(c.current, max, c.traffic, c.checkpoints);
        EXPECT_GE(chosen, c.low) << c.label;
        EXPECT_LE(chosen, c.high) << c.label;
    }
    // With a max of 0 the only offset is 0, so neither the current 2 nor the checkpoint at 2
    // counts.
    EXPECT_EQ(planner.Choose(2.0f, 0.0f, {}, std::vector<RoadThing>{{20, 2}}), 0.0f)
        << "a route without a band has one line";
}

}  // namespace
