// The road as the steering sees it: distances along the route's line and across it, and how much
// of an offset step moves the truck across the road where the road turns away from the step.
#include "app/road_frame.h"

#include <gtest/gtest.h>

namespace {

TEST(RoadFrameTest, PlacesPointsAlongAndAcrossTheLine) {
    // Along +x, then diagonally, then along +x again; one unit of offset steps along +z, which
    // is to the left of a truck driving along +x (+x right, +z forward, y up).
    const app::RoadFrame road({{0, 0, 0}, {10, 5, 0}, {20, 0, 10}, {30, 0, 10}}, {0, 0, 1});
    struct Case {
        engine::Vec3 point;
        float along;
        float across;
        float perOffset;
    };
    const float diagonal = std::sqrt(200.0f);
    const Case cases[] = {
        {{5, 0, 0}, 5, 0, -1},
        {{5, 0, 2}, 5, -2, -1},
        {{5, 0, -3}, 5, 3, -1},
        {{-4, 0, 1}, 0, -1, -1},  // before the start: at the start
        {{15, 0, 5}, 10 + diagonal / 2, 0, -std::sqrt(0.5f)},
        {{25, 0, 12}, 15 + diagonal, -2, -1},
        {{40, 0, 10}, 20 + diagonal, 0, -1},  // past the end: at the end
    };
    for (const Case& c : cases) {
        const std::optional<app::RoadFrame::Place> place = road.Locate(c.point);
        ASSERT_TRUE(place.has_value());
        EXPECT_NEAR(place->along, c.along, 1e-4f) << c.point.x << "," << c.point.z;
        EXPECT_NEAR(place->across, c.across, 1e-4f) << c.point.x << "," << c.point.z;
        EXPECT_NEAR(place->acrossPerOffset, c.perOffset, 1e-4f) << c.point.x << "," << c.point.z;
    }
    EXPECT_FALSE(app::RoadFrame({{1, 0, 1}, {1, 0, 1}}, {0, 0, 1}).Locate({0, 0, 0}).has_value());
}

}  // namespace
