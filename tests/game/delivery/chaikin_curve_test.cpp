/*
 * Checks the corner-cutting curve against points worked out by hand, comparing size first and then
 * each point. On an open path, each pass cuts every segment but the last at one quarter and three
 * quarters.
 */
#include "game/delivery/chaikin_curve.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/fixtures/expect_vec.h"

namespace {

using engine::Vec3;
using game::ChaikinCurve;

void ExpectPoints(const std::vector<Vec3>& actual, const std::vector<Vec3>& expected) {
    // A size mismatch ends this helper before the loop could index past the shorter list; the
    // calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        fixtures::ExpectNear(actual[i], expected[i], 1e-5f, "point " + std::to_string(i));
    }
}

TEST(ChaikinCurveTest, OpenCurvesKeepTheirEndsAndLeaveTheLastSegmentWhole) {
    struct Case {
        const char* name;
        std::vector<Vec3> path;
        int level;
        std::vector<Vec3> smoothed;
    };
    const std::vector<Vec3> corner{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    // In the second pass the segment from 0 to 2.5 gives 0.625 and 1.875, and the one from 2.5 to
    // 7.5 gives 3.75 and 6.25.
    const Case cases[] = {
        {"one corner, one pass", corner, 1, {{0, 0, 0}, {2.5f, 0, 0}, {7.5f, 0, 0}, {10, 0, 10}}},
        {"one corner, two passes",
         corner,
         2,
         {{0, 0, 0}, {0.625f, 0, 0}, {1.875f, 0, 0}, {3.75f, 0, 0}, {6.25f, 0, 0}, {10, 0, 10}}},
        {"two corners",
         {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {20, 0, 10}},
         1,
         {{0, 0, 0}, {2.5f, 0, 0}, {7.5f, 0, 0}, {10, 0, 2.5f}, {10, 0, 7.5f}, {20, 0, 10}}},
        {"two points stay two points", {{0, 0, 0}, {4, 0, 4}}, 5, {{0, 0, 0}, {4, 0, 4}}},
        {"no pass", corner, 0, corner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPoints(ChaikinCurve::SmoothPath(c.path, c.level), c.smoothed);
    }
    // 2^L * (n - 2) + 2 points after L passes.
    EXPECT_EQ(ChaikinCurve::SmoothPath(std::vector<Vec3>(6), 3).size(), 8u * 4u + 2u);
}

TEST(ChaikinCurveTest, ClosedCurvesCutTheClosingSegmentToo) {
    // No input corner survives: the closing segment from (4, 0, 4) to the origin gives the last
    // two points.
    ExpectPoints(ChaikinCurve::SmoothClosedCurve({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}),
                 {{1, 0, 0}, {3, 0, 0}, {4, 0, 1}, {4, 0, 3}, {3, 0, 3}, {1, 0, 1}});
}

}  // namespace
