/*
 * Checks the helpers that move scene nodes along curves and waypoints, and the small node helpers
 * beside them. The arc points are plain calculations and are tested without an engine. The moving
 * cases run a real engine loop in fixed steps of a sixtieth of a second, so times turn into frame
 * counts: half a second is 30 frames. A move is started once, frames are run, and then position,
 * scale, facing and callbacks are compared.
 */
#include "game/util/curved_path_animation.h"

#include <gtest/gtest.h>

#include "tests/fixtures/expect_vec.h"

#include "engine/math/rotation.h"
#include "engine/runtime/engine.h"
#include "game/util/behaviour_extensions.h"

namespace {

using engine::Vec3;
using game::BehaviourExtensions;
using game::CurvedPathAnimation;

using fixtures::ExpectNear;

class PathAnimationTest : public ::testing::Test {
protected:
    // A fixed step keeps the frame counts below the same on every machine.
    static constexpr float FRAME = 1.0f / 60.0f;

    void Frames(int count) { engine.Loop().RunFrames(count, FRAME); }
    int Frame() { return static_cast<int>(engine.GetTime().FrameCount()); }
    engine::SceneNode& Node(const char* name, Vec3 position) {
        engine::SceneNode& node = engine.GetScene().CreateNode(name);
        node.SetPosition(position);
        return node;
    }

    engine::Engine engine;
};

TEST(CurvedPathArcTest, BulgeAndLiftPoints) {
    struct Case {
        const char* name;
        CurvedPathAnimation::Arc arc;
        Vec3 middle;
        Vec3 end;
    };
    // In the GetPath cases the middle is the midpoint in x and y, moved sideways by the factor
    // times half the distance: 4 along x with 0.35 gives 0.35 * 2 = 0.7 towards -y. Its z is the
    // start's. GetSimplePath instead raises the start itself: y 2 with a lift of 0.25 gives 2.25.
    const Case cases[] = {
        {"towards +x bends to -y",
         CurvedPathAnimation::GetPath({0, 0, 0}, {4, 0, 0}, 0.35f),
         {2, -0.7f, 0},
         {4, 0, 0}},
        {"middle keeps the start's z",
         CurvedPathAnimation::GetPath({0, 0, 5}, {0, 2, 9}, 1.0f),
         {1, 1, 5},
         {0, 2, 9}},
        {"no factor: the straight middle",
         CurvedPathAnimation::GetPath({0, 0, 0}, {4, 0, 0}, 0.0f),
         {2, 0, 0},
         {4, 0, 0}},
        {"negative factor bends the other way",
         CurvedPathAnimation::GetPath({0, 0, 0}, {4, 0, 0}, -0.35f),
         {2, 0.7f, 0},
         {4, 0, 0}},
        {"along z only: the middle is the start",
         CurvedPathAnimation::GetPath({0, 0, 0}, {0, 0, 10}, 0.35f),
         {0, 0, 0},
         {0, 0, 10}},
        {"lift",
         CurvedPathAnimation::GetSimplePath({1, 2, 3}, {5, 0, 3}, 0.25f),
         {1, 2.25f, 3},
         {5, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The arc holds only the middle and the end; the start is where the node already stands.
        ExpectNear(c.arc[0], c.middle);
        ExpectNear(c.arc[1], c.end);
    }
}

TEST_F(PathAnimationTest, ArcArrivesScaledAndTurnedAndCallsBackOnce) {
    engine::SceneNode& car = Node("car", {0, 0, 0});
    engine::SceneNode& spot = Node("spot", {4, 0, 2});
    int arrivals = 0;
    CurvedPathAnimation::AnimateSimple(
        car, spot, 2.0f, 3.0f, Vec3(0, 90, 0), [&] { ++arrivals; }, 1.0f, engine::Ease::Linear);
    // The turn takes 15 % of 2 s, which is 0.3 s or 18 frames, and one more frame is spent on the
    // start.
    Frames(19);  // 0.3 s after the sequence began, plus the frame in which it was made
    EXPECT_LT(engine::AngleBetween(car.Rotation(), engine::QuatFromEuler({0, 90, 0})), 0.01f)
        << "the turn fills the first 15 % of the timeline";
    EXPECT_LT(car.LocalScale().x, 3.0f) << "the scale fills the whole timeline";
    // Makes 121 frames in all: 120 for the 2 s and the one in which the sequence was made.
    Frames(102);
    ExpectNear(car.Position(), spot.Position());
    ExpectNear(car.LocalScale(), {3, 3, 3});
    EXPECT_EQ(arrivals, 1);
    // Extra frames after the end would reveal a callback that fires again.
    Frames(10);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(PathAnimationTest, AnimateDefaultsAreTheUsualWidthAndCubicEase) {
    engine::SceneNode& a = Node("a", {0, 0, 0});
    engine::SceneNode& b = Node("b", {0, 0, 0});
    engine::SceneNode& target = Node("target", {6, 2, 0});
    // One node uses the default arguments and the other spells them out. Comparing the two in each
    // frame catches a changed width or ease that the end position alone would hide.
    CurvedPathAnimation::Animate(a, target, 1.0f, nullptr);
    CurvedPathAnimation::Animate(b, target, 1.0f, nullptr, 0.35f, engine::Ease::InOutCubic);
    bool leftTheLine = false;
    // The move takes 60 frames; ten more let it settle on the target.
    for (int i = 0; i < 70; ++i) {
        Frames(1);
        ExpectNear(a.Position(), b.Position());
        // On the straight line from the origin to (6, 2) y is a third of x, so 3y - x is 0 there.
        // A difference above 0.1 means that the node has left the line.
        leftTheLine = leftTheLine || std::abs(a.Position().y * 3.0f - a.Position().x) > 0.1f;
    }
    EXPECT_TRUE(leftTheLine) << "the move bulges away from the straight line";
    ExpectNear(a.Position(), target.Position());
}

TEST_F(PathAnimationTest, DoPathIsSpeedBasedAfterItsDelay) {
    engine::SceneNode& car = Node("car", {0, 0, 0});
    int startFrame = -1;
    int completeFrame = -1;
    std::vector<int> waypoints;
    const int called = Frame();
    BehaviourExtensions::DoPath(
        car, {{4, 0, 0}, {4, 0, 4}, {8, 0, 4}}, 6.0f, [&] { startFrame = Frame(); },
        [&] { completeFrame = Frame(); }, [&](int index) { waypoints.push_back(index); }, 0.5f);
    Frames(200);
    // Length 12 at 6 units per second: 2 s of walking after 0.5 s of waiting (30 and 120 frames).
    EXPECT_NEAR(startFrame - called, 30, 1);
    EXPECT_NEAR(completeFrame - startFrame, 120, 1);
    EXPECT_EQ(waypoints, (std::vector<int>{0, 1, 2, 3}));
    ExpectNear(car.Position(), {8, 0, 4});
    // The last leg runs from (4, 0, 4) to (8, 0, 4), so the car ends up facing +x.
    ExpectNear(car.Forward(), {1, 0, 0}, 1e-3f);
}

TEST_F(PathAnimationTest, DoPathWithoutCallbacksStillMovesAndFacesAlong) {
    engine::SceneNode& car = Node("car", {0, 0, 0});
    BehaviourExtensions::DoPath(car, {{0, 0, 6}, {6, 0, 6}}, 6.0f, {}, {}, {}, 0.0f,
                                engine::PathType::CatmullRom);
    // 20 frames are a third of a second, about 2 units at this speed: still early on the way to
    // (0, 0, 6), before the curve turns towards +x.
    Frames(20);
    EXPECT_GT(car.Position().z, 1.0f);
    EXPECT_GT(car.Forward().z, 0.7f) << "walking along +z at first";
    Frames(200);
    ExpectNear(car.Position(), {6, 0, 6});
}

TEST_F(PathAnimationTest, WaypointPositionsAreWorldPositionsInOrderWithoutTheGoneOnes) {
    engine::SceneNode& first = Node("first", {1, 0, 0});
    engine::SceneNode& gone = Node("gone", {2, 0, 0});
    engine::SceneNode& last = engine.GetScene().CreateNode("last", &first);
    // A local offset under a parent at (1, 0, 0), so the world position is (1, 0, 3). Returning
    // local values would give (0, 0, 3).
    last.SetLocalPosition({0, 0, 3});
    const std::vector<engine::Ref<engine::SceneNode>> nodes{first, gone, {}, last};
    // Destroyed after the list was built, so the list holds one reference whose node is gone and
    // one that was empty from the start. Both must be left out.
    engine.GetScene().DestroyImmediate(gone);
    const std::vector<Vec3> positions = BehaviourExtensions::Positions(nodes);
    ASSERT_EQ(positions.size(), 2u);
    ExpectNear(positions[0], {1, 0, 0});
    ExpectNear(positions[1], {1, 0, 3}, 1e-5f, "in world space");
}

TEST_F(PathAnimationTest, ShowAndHideOwnObjectOrParent) {
    engine::SceneNode& parent = Node("parent", {0, 0, 0});
    engine::SceneNode& child = engine.GetScene().CreateNode("child", &parent);
    engine::SceneNode& sibling = engine.GetScene().CreateNode("sibling", &parent);
    struct Marker : engine::Component {};
    Marker& marker = child.AddComponent<Marker>();
    BehaviourExtensions::SetActive(marker, false);
    EXPECT_FALSE(child.ActiveSelf());
    EXPECT_TRUE(parent.ActiveSelf());
    // Switched on again first, so that the checks below see only the effect of hiding the parent.
    BehaviourExtensions::SetActive(marker, true);
    BehaviourExtensions::SetParentActive(marker, false);
    EXPECT_FALSE(parent.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_FALSE(sibling.ActiveInHierarchy());
    // The child's own flag stays on although it is not active in the hierarchy, so it returns as
    // soon as the parent is shown.
    EXPECT_TRUE(child.ActiveSelf());
}

}  // namespace
