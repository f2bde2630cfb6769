#include <gtest/gtest.h>

#include <utility>
#include <vector>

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

TEST(TweenPathGeometryTest, LinearPathIsMeasuredAlongItsSegments) {
    engine::TweenPath path;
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

// Path storage goes from finished path tweens to new ones (and can be made ahead): a path made
// in storage that held a longer or a shorter one follows its own points only.
TEST_F(TweenPathTest, APathInStorageOfAnEarlierPathFollowsItsOwnPoints) {
    Tweens::ReservePaths(2, WINDING.size(), PathType::CatmullRom);
    SceneNode& other = scene.CreateNode("other");
    const std::vector<std::vector<Vec3>> paths{
        WINDING, {{1, 0, 0}}, {{0, 0, 5}, {0, 3, 5}, {2, 3, 5}, {2, 3, 9}, {4, 3, 9}, {4, 0, 9}}};
    for (const std::vector<Vec3>& points : paths) {
        SCOPED_TRACE(points.size());
        node.SetPosition({0, 0, 0});
        other.SetPosition({0, 0, 0});
        Tween tween = Tweens::Path(node, points, 1.0f, PathType::CatmullRom).SetEase(Ease::Linear);
        Tween along = Tweens::Path(other, points, 1.0f, PathType::Linear).SetEase(Ease::Linear);
        Run(0.5f);
        const float length = Tweens::PathLength({0, 0, 0}, points, PathType::Linear);
        engine::TweenPath fresh;
        fresh.Build({0, 0, 0}, points, PathType::Linear, 10);
        ExpectNear(other.Position(), fresh.PositionAt(0.5f * length), 0.05f * length + 1e-3f);
        Run(0.6f);
        EXPECT_EQ(node.Position(), points.back());
        EXPECT_EQ(other.Position(), points.back());
        EXPECT_FALSE(tween.IsActive());
        EXPECT_FALSE(along.IsActive());
    }
}

TEST_F(TweenPathTest, SpeedBasedDurationIsTheMeasuredLengthOverTheSpeed) {
    Tween tween = Tweens::Path(node, WINDING, 3.0f, PathType::CatmullRom).SetSpeedBased();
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
                          steps.push_back(glm::length(node.Position() - last));
                          last = node.Position();
                      });
    while (tween.IsActive()) {
        Step();
    }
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
    EXPECT_GT(cutting.x, 0.5f);
    EXPECT_GT(cutting.z, 0.3f);
    Run(0.5f);
    ExpectNear(node.Forward(), {0, 0, 1}, 1e-3f);
    Run(0.6f);
    EXPECT_EQ(node.Position(), Vec3(10, 0, 10));
    ExpectNear(node.Forward(), {0, 0, 1}, 1e-3f, "at the end it keeps facing along the path");
    ExpectNear(node.Up(), {0, 1, 0}, 1e-3f);
}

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
