/*
 * Checks how a path is measured and how a tween travels along it. The geometry tests build a
 * TweenPath directly, without an engine, and compare its distances with values worked out by hand
 * or by a much finer integration. The tests on the fixture start tweens with Tweens::Path on one
 * node, advance frames and look at positions, facing and callback times. A path begins where its
 * node stands when the tween starts, so tests that loop over cases put the node back first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/tween/tween_path.h"
#include "engine/tween/tweens.h"
#include "tests/engine/tween/tween_fixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::PathMode;
using engine::PathType;
using engine::SceneNode;
using engine::Tween;
using engine::Tweens;
using engine::Vec3;
using fixtures::ExpectNear;
using fixtures::FRAME;

class TweenPathTest : public fixtures::TweenFixture {
protected:
    SceneNode& node = scene.CreateNode("node");
};

// Unevenly spaced points on a winding course: a constant parameter step would crawl on the short
// segments and race on the long one.
const std::vector<Vec3> WINDING{{2, 0, 0}, {6, 0, 1}, {8, 0, 3}, {8, 2, 7}};

// Build takes the start apart from the points, so four points give five. Each entry of
// PointDistances is the distance along the curve at which that point lies, and PositionAt must map
// it back to the point; distances below 0 or beyond the length are held to the ends.
TEST(TweenPathGeometryTest, CatmullRomGoesThroughEveryPoint) {
    engine::TweenPath path;
    path.Build({0, 0, 0}, WINDING, PathType::CatmullRom, 10);
    ASSERT_EQ(path.PointCount(), 5);
    for (int i = 0; i < path.PointCount(); ++i) {
        ExpectNear(path.PositionAt(path.PointDistances()[static_cast<size_t>(i)]), path.Point(i));
    }
    EXPECT_GT(path.Length(), engine::Tweens::PathLength({0, 0, 0}, WINDING, PathType::Linear))
        << "the curve is longer than the straight segments through the same points";
    ExpectNear(path.PositionAt(-1.0f), {0, 0, 0});
    ExpectNear(path.PositionAt(path.Length() + 1.0f), WINDING.back());
}

// The arc length of segment `s` of the Catmull-Rom curve through `points` (end points repeated
// as outer control points), summed over 20,000 chords in double: a reference far finer than
// any table the engine keeps.
double ReferenceSegmentLength(const std::vector<glm::dvec3>& points, size_t s) {
    const glm::dvec3 p0 = points[s == 0 ? 0 : s - 1];
    const glm::dvec3 p1 = points[s];
    const glm::dvec3 p2 = points[s + 1];
    const glm::dvec3 p3 = points[std::min(s + 2, points.size() - 1)];
    auto at = [&](double t) {
        // At t = 0 this leaves 0.5 * 2 * p1 = p1; at t = 1 the factors of p0, p1 and p3 cancel and
        // 0.5 * (1 + 4 - 3) * p2 = p2 remains, so neighbouring segments meet at their shared
        // point.
        return 0.5 * (2.0 * p1 + (p2 - p0) * t + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t * t +
                      (3.0 * p1 - p0 - 3.0 * p2 + p3) * t * t * t);
    };
    constexpr int CHORDS = 20000;
    double length = 0.0;
    glm::dvec3 last = at(0.0);
    for (int i = 1; i <= CHORDS; ++i) {
        const glm::dvec3 next = at(static_cast<double>(i) / CHORDS);
        length += glm::length(next - last);
        last = next;
    }
    return length;
}

TEST(TweenPathGeometryTest, CatmullRomArcLengthMatchesAFineIntegrationOfTheCurve) {
    // A zigzag whose every corner the curve rounds hard. Simpson's rule over 10 samples per
    // segment is within about 2e-5 of the true length here; chords, the trapezoid or midpoint
    // rule over the same samples, or Simpson's over 5, are off by 3e-4 to 2e-3.
    const std::vector<Vec3> zigzag{{1, 0, 0}, {0, 1, 0}, {1, 2, 0}, {0, 3, 0}};
    std::vector<glm::dvec3> points{{0, 0, 0}};
    points.insert(points.end(), zigzag.begin(), zigzag.end());
    std::vector<double> expected{0.0};
    for (size_t s = 0; s + 1 < points.size(); ++s) {
        expected.push_back(expected.back() + ReferenceSegmentLength(points, s));
    }
    constexpr double TOLERANCE = 1e-4;  // relative

    engine::TweenPath path;
    path.Build({0, 0, 0}, zigzag, PathType::CatmullRom, 10);
    ASSERT_EQ(path.PointDistances().size(), expected.size());
    // Point 0 is left out: its distance is 0, and a relative tolerance would have no width there.
    for (size_t i = 1; i < expected.size(); ++i) {
        EXPECT_NEAR(path.PointDistances()[i], expected[i], expected[i] * TOLERANCE)
            << "distance to point " << i;
    }
    EXPECT_NEAR(Tweens::PathLength({0, 0, 0}, zigzag, PathType::CatmullRom), expected.back(),
                expected.back() * TOLERANCE)
        << "the default resolution";
}

TEST(TweenPathGeometryTest, SamplesAreBoundedPerSegmentAndOverTheWholeTable) {
    using engine::TweenPath;
    struct Case {
        PathType type;
        int resolution;
        size_t segments;
        size_t samples;
    };
    // Resolutions below 1 count as 1 and those above the limit as the limit. With many segments
    // the table's total decides, as in MAX_SAMPLES / 1000 for 1000 segments, but a segment keeps
    // at least one sample even when the segments alone outnumber that total. Straight segments
    // need just one.
    const Case cases[] = {
        {PathType::CatmullRom, 10, 4, 10},
        {PathType::CatmullRom, 0, 4, 1},
        {PathType::CatmullRom, -7, 4, 1},
        {PathType::CatmullRom, TweenPath::MAX_RESOLUTION + 1, 4, TweenPath::MAX_RESOLUTION},
        {PathType::CatmullRom, INT32_MAX, 4, TweenPath::MAX_RESOLUTION},
        {PathType::CatmullRom, 100, 1000, TweenPath::MAX_SAMPLES / 1000},
        {PathType::CatmullRom, 10, TweenPath::MAX_SAMPLES + 1, 1},
        {PathType::Linear, 50, 4, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TweenPath::SamplesPerSegment(c.type, c.resolution, c.segments), c.samples)
            << "resolution " << c.resolution << ", " << c.segments << " segments";
    }
    // A resolution far past the limit builds the same table as the limit itself.
    TweenPath capped;
    capped.Build({0, 0, 0}, WINDING, PathType::CatmullRom, INT32_MAX);
    TweenPath limit;
    limit.Build({0, 0, 0}, WINDING, PathType::CatmullRom, TweenPath::MAX_RESOLUTION);
    EXPECT_EQ(capped.Length(), limit.Length());
    EXPECT_EQ(capped.PointDistances(), limit.PointDistances());
}

TEST(TweenPathGeometryTest, LinearPathIsMeasuredAlongItsSegments) {
    engine::TweenPath path;
    // The segments measure 3 and 4, so the corner lies at distance 3 and the end at 7. Distance 5
    // is 2 past the corner, which gives {3, 2, 0}.
    path.Build({0, 0, 0}, {{3, 0, 0}, {3, 4, 0}}, PathType::Linear, 10);
    EXPECT_FLOAT_EQ(path.Length(), 7.0f);
    EXPECT_EQ(path.PointDistances(), (std::vector<float>{0, 3, 7}));
    ExpectNear(path.PositionAt(1.5f), {1.5f, 0, 0});
    ExpectNear(path.PositionAt(5.0f), {3, 2, 0});
}

TEST_F(TweenPathTest, SpeedBasedPathTimingFollowsItsLength) {
    // Length 12 either way: the Catmull-Rom curve through evenly spaced points on a line stays on
    // the line.
    for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
        node.SetPosition({0, 0, 0});
        double startedAt = -1.0;
        double completedAt = -1.0;
        // SetSpeedBased turns the 6.0f from seconds into units per second: 12 / 6 = 2 s of travel
        // after the 0.5 s delay, over at 2.5 s and so within the 3 s run.
        Tween tween = Tweens::Path(node, {{4, 0, 0}, {8, 0, 0}, {12, 0, 0}}, 6.0f, type)
                          .SetSpeedBased()
                          .SetDelay(0.5f)
                          .SetEase(Ease::Linear)
                          .OnStart([&] { startedAt = time.TimeSinceStart(); })
                          .OnComplete([&] { completedAt = time.TimeSinceStart(); });
        const double begin = time.TimeSinceStart();
        Run(3.0f);
        EXPECT_NEAR(startedAt - begin, 0.5, FRAME) << static_cast<int>(type);
        EXPECT_NEAR(completedAt - startedAt, 2.0, FRAME) << static_cast<int>(type);
        EXPECT_EQ(node.Position(), Vec3(12, 0, 0));
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenPathTest, SpeedBasedDurationIsTheMeasuredLengthOverTheSpeed) {
    Tween tween = Tweens::Path(node, WINDING, 3.0f, PathType::CatmullRom).SetSpeedBased();
    // The length depends on where the node stands when the tween starts, so a frame has to pass
    // before PathLength and Duration are read.
    Step();
    const float length = Tweens::PathLength({0, 0, 0}, WINDING, PathType::CatmullRom);
    EXPECT_FLOAT_EQ(tween.PathLength(), length);
    EXPECT_FLOAT_EQ(tween.Duration(), length / 3.0f);
}

TEST_F(TweenPathTest, CatmullRomMovesAtConstantSpeedAlongTheCurve) {
    constexpr float SPEED = 3.0f;
    std::vector<float> steps;
    Vec3 last = node.Position();
    Tween tween = Tweens::Path(node, WINDING, SPEED, PathType::CatmullRom)
                      .SetSpeedBased()
                      .SetEase(Ease::Linear)
                      .OnUpdate([&] {
                          // Measures the straight distance covered since the previous update. On a
                          // curve it is slightly shorter than the arc, which the 2 % tolerance
                          // below allows for.
                          steps.push_back(glm::length(node.Position() - last));
                          last = node.Position();
                      });
    while (tween.IsActive()) {
        Step();
    }
    // At 3 / 60 = 0.05 units a frame, the straight segments alone, about 13.4 units, take some 268
    // frames. The check keeps the loop below from passing on a handful of steps.
    ASSERT_GT(steps.size(), 100u);
    // The last frame covers only what was left.
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        EXPECT_NEAR(steps[i], SPEED * FRAME, SPEED * FRAME * 0.02f) << "frame " << i;
    }
    EXPECT_EQ(node.Position(), WINDING.back());
}

TEST_F(TweenPathTest, WaypointsAreReportedInOrderAlsoSeveralInOneFrame) {
    struct Case {
        float frame;
        std::vector<std::pair<int, int>> expected;  // (frame, waypoint)
    };
    const std::vector<Vec3> line{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
    // The five units take 1 s, so a 0.13 s frame covers 0.65 of them. The node is at 1.3 after
    // frame 2, 1.95 after frame 3 and 2.6 after frame 4, so waypoint 2 is reported in frame 4 and
    // frame 3 reports none. Index 0 is the start, and a 2 s frame passes all six at once.
    const Case cases[] = {
        {0.5f, {{1, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 5}}},
        {2.0f, {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}},
        {0.13f, {{1, 0}, {2, 1}, {4, 2}, {5, 3}, {7, 4}, {8, 5}}},
    };
    for (const Case& c : cases) {
        node.SetPosition({0, 0, 0});
        std::vector<std::pair<int, int>> reported;
        int frame = 0;
        Tweens::Path(node, line, 1.0f).SetEase(Ease::Linear).OnWaypointChange([&](int index) {
            reported.emplace_back(frame, index);
        });
        for (frame = 1; frame <= 10; ++frame) {
            Step(c.frame);
        }
        EXPECT_EQ(reported, c.expected) << "frames of " << c.frame << " s";
    }
}

TEST_F(TweenPathTest, NodeIsNearEachWaypointWhenItIsReported) {
    constexpr float SPEED = 4.0f;
    std::vector<float> misses;
    Tweens::Path(node, WINDING, SPEED, PathType::CatmullRom)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .OnWaypointChange([&](int index) {
            // Waypoint 0 is the start of the path, which WINDING does not hold, so waypoint i is
            // WINDING[i - 1].
            const Vec3 point = index == 0 ? Vec3(0, 0, 0) : WINDING[static_cast<size_t>(index - 1)];
            misses.push_back(glm::length(node.Position() - point));
        });
    Run(10.0f);
    ASSERT_EQ(misses.size(), WINDING.size() + 1);
    for (float miss : misses) {
        EXPECT_LE(miss, SPEED * FRAME * 1.05f) << "at most one frame past the point";
    }
}

TEST_F(TweenPathTest, LoopedPathsReportTheirPointsEachLoop) {
    struct Case {
        LoopType type;
        std::vector<int> expected;
    };
    // A Yoyo loop passes the points backwards, so the turning point 2 comes twice in a row, as the
    // end of one loop and the start of the next.
    const Case cases[] = {{LoopType::Restart, {0, 1, 2, 0, 1, 2}},
                          {LoopType::Yoyo, {0, 1, 2, 2, 1, 0}}};
    for (const Case& c : cases) {
        node.SetPosition({0, 0, 0});
        std::vector<int> reported;
        Tweens::Path(node, {{1, 0, 0}, {2, 0, 0}}, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(2, c.type)
            .OnWaypointChange([&](int index) { reported.push_back(index); });
        Run(3.0f);
        EXPECT_EQ(reported, c.expected) << static_cast<int>(c.type);
    }
}

TEST_F(TweenPathTest, PathStartsWhereTheNodeIsWhenItStarts) {
    struct Case {
        bool relative;
        Vec3 halfway;
        Vec3 end;
    };
    // The node is moved to x = 5 during the delay, and the path must begin there. An absolute
    // point at 10 leaves 5 units, half-way at 7.5; a relative one becomes 5 + 10 = 15, half-way at
    // 10. Half-way is reached at 0.5 + 0.5 = 1 s.
    for (const Case c :
         {Case{false, {7.5f, 0, 0}, {10, 0, 0}}, Case{true, {10, 0, 0}, {15, 0, 0}}}) {
        node.SetPosition({0, 0, 0});
        Tweens::Path(node, {{10, 0, 0}}, 1.0f)
            .SetDelay(0.5f)
            .SetEase(Ease::Linear)
            .SetRelative(c.relative);
        Run(0.25f);
        node.SetPosition({5, 0, 0});
        Run(0.75f);
        ExpectNear(node.Position(), c.halfway, 1e-3f);
        Run(0.5f);
        EXPECT_EQ(node.Position(), c.end) << c.relative;
    }
}

TEST_F(TweenPathTest, OrientedPathFacesAheadAndKeepsItsLastDirection) {
    // 20 units in 2 s; looking 5 % (1 unit) ahead.
    Tweens::Path(node, {{10, 0, 0}, {10, 0, 10}}, 2.0f)
        .SetEase(Ease::Linear)
        .SetOrientToPath(0.05f);
    Run(0.5f);
    ExpectNear(node.Forward(), {1, 0, 0}, 1e-3f);
    Run(0.5f - 3 * FRAME);  // 0.5 units before the corner the look-ahead point is around it
    const Vec3 cutting = node.Forward();
    // At x = 9.5 the point one unit ahead is {10, 0, 0.5}, so the direction is about {0.71, 0,
    // 0.71}; facing along the first segment would give z = 0.
    EXPECT_GT(cutting.x, 0.5f);
    EXPECT_GT(cutting.z, 0.3f);
    Run(0.5f);
    ExpectNear(node.Forward(), {0, 0, 1}, 1e-3f);
    // The path is over after 2 s and has no point ahead left to look at, so the facing must come
    // from the last direction.
    Run(0.6f);
    EXPECT_EQ(node.Position(), Vec3(10, 0, 10));
    ExpectNear(node.Forward(), {0, 0, 1}, 1e-3f, "at the end it keeps facing along the path");
    ExpectNear(node.Up(), {0, 1, 0}, 1e-3f);
}

TEST_F(TweenPathTest, AResolutionPastTheLimitIsReportedAndThePathStillPlays) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the previous one is put back before the assertions:
    // a failing ASSERT leaves the test at once, and the sink would otherwise still refer to
    // `lines`.
    auto previous = engine::Log::SetSink(
        [&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    Tween tween =
        Tweens::Path(node, WINDING, 1.0f, PathType::CatmullRom, PathMode::Ignore, INT32_MAX);
    Run(1.0f);
    engine::Log::SetSink(previous);
    EXPECT_EQ(node.Position(), WINDING.back());
    EXPECT_FALSE(tween.IsActive());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("100 is used"), std::string::npos) << lines[0];
}

// Ignore wins over SetOrientToPath. A yaw of 30 degrees matches neither leg of the path, so
// turning towards either would show.
TEST_F(TweenPathTest, IgnoreModeNeverTurnsTheNode) {
    const engine::Quat turned = engine::QuatFromEuler({0, 30, 0});
    node.SetRotation(turned);
    Tweens::Path(node, {{10, 0, 0}, {10, 0, 10}}, 1.0f, PathType::Linear, PathMode::Ignore)
        .SetOrientToPath();
    Run(1.0f);
    EXPECT_EQ(node.Position(), Vec3(10, 0, 10));
    fixtures::ExpectSameRotation(node.Rotation(), turned);
}

}  // namespace
