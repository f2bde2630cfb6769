/*
 * Checks the component that turns authored settings into a tween: when the tween is made, how it
 * is reached by id, what a copy of its node gets, and what happens on destruction or bad settings.
 * Animate() only stores settings; the tween is built from them when it plays, and Step() and Run()
 * move time on. Commands by id go through Tweens and address these components and plain tweens
 * alike.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tweens.h"
#include "tests/engine/tween/tween_fixture.h"

namespace {

using engine::Ease;
using engine::SceneNode;
using engine::Tween;
using engine::TweenAnimation;
using engine::TweenAnimationKind;
using engine::Tweens;
using engine::Vec3;
using fixtures::ExpectNear;

class TweenAnimationTest : public fixtures::TweenFixture {
protected:
    // A linear one-second move to (1, 0, 0).
    TweenAnimation& Animate(SceneNode& node, std::string id, bool autoPlay) {
        auto& animation = node.AddComponent<TweenAnimation>();
        animation.SetAnimationId(std::move(id));
        animation.SetKind(TweenAnimationKind::Move);
        animation.SetEndValue({1, 0, 0});
        animation.SetDuration(1.0f);
        animation.SetEase(Ease::Linear);
        animation.SetAutoPlay(autoPlay);
        return animation;
    }
};

TEST_F(TweenAnimationTest, AutoPlayStartsWithTheComponentOthersWaitForPlay) {
    SceneNode& lamp = scene.CreateNode("lamp");
    SceneNode& door = scene.CreateNode("door");
    Animate(lamp, "lamp", true);
    TweenAnimation& closed = Animate(door, "door", false);
    // Moved after the settings were made: halfway from -1 to 1 is 0, whereas a start recorded at
    // set-up would have given 0.5.
    door.SetPosition({-1, 0, 0});
    Run(0.5f);
    EXPECT_NEAR(lamp.Position().x, 0.5f, 1e-3f);
    EXPECT_FALSE(closed.GetTween().IsActive()) << "made lazily";
    closed.Play();
    Run(0.5f);
    EXPECT_NEAR(door.Position().x, 0.0f, 1e-3f) << "from where the door was when it was played";
}

TEST_F(TweenAnimationTest, PlayPauseAndRestartById) {
    SceneNode& left = scene.CreateNode("left");
    SceneNode& right = scene.CreateNode("right");
    SceneNode& lamp = scene.CreateNode("lamp");
    SceneNode& plain = scene.CreateNode("plain");
    for (SceneNode* door : {&left, &right}) {
        // Keeps a finished tween, so that a restart by id can still reach the doors at the end of
        // the test.
        Animate(*door, "door", false).SetAutoKill(false);
    }
    Animate(lamp, "lamp", false);
    // A tween made without a component shares the id. It is paused at once so that it too waits
    // for PlayById, and it keeps the default of being removed when it ends.
    Tweens::Move(plain, {0, 2, 0}, 1.0f).SetEase(Ease::Linear).SetId("door").Pause();
    Step();
    // Two door components, whose tweens are only made on playing, and the one plain tween give 3.
    EXPECT_EQ(Tweens::PlayById("door"), 3);
    Run(0.5f);
    EXPECT_NEAR(left.Position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(right.Position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(plain.Position().y, 1.0f, 1e-3f);
    EXPECT_EQ(lamp.Position(), Vec3(0, 0, 0));

    EXPECT_EQ(Tweens::PauseById("door"), 3);
    Run(0.5f);
    EXPECT_NEAR(left.Position().x, 0.5f, 1e-3f);

    EXPECT_EQ(Tweens::RestartById("door"), 3);
    EXPECT_EQ(left.Position(), Vec3(0, 0, 0)) << "back at the start at once";
    Run(0.25f);
    EXPECT_NEAR(right.Position().x, 0.25f, 1e-3f);
    // With the 0.25 s already run, this passes the 1 s duration, so all three tweens finish here.
    Run(1.0f);
    EXPECT_EQ(right.Position(), Vec3(1, 0, 0));
    EXPECT_EQ(Tweens::RestartById("door"), 2) << "the plain tween is gone, the doors are kept";
    EXPECT_EQ(right.Position(), Vec3(0, 0, 0));
    EXPECT_EQ(Tweens::PlayById("nothing"), 0);
    EXPECT_EQ(lamp.Position(), Vec3(0, 0, 0));
}

TEST_F(TweenAnimationTest, CopyGetsItsOwnTweenOnItsOwnTarget) {
    SceneNode& crane = scene.CreateNode("crane");
    SceneNode& arm = scene.CreateNode("arm", &crane);
    TweenAnimation& original = Animate(crane, "arm", true);
    original.SetKind(TweenAnimationKind::LocalMove);
    original.SetEndValue({0, 0, 4});
    // The target is a child of the node that is copied below, so the copy has to point to its own
    // arm rather than to this one.
    original.SetTarget(arm);
    Run(0.5f);
    ExpectNear(arm.LocalPosition(), {0, 0, 2}, 1e-3f);

    SceneNode& copy = scene.Instantiate(crane);
    auto* copied = copy.GetComponent<TweenAnimation>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->GetTween().IsActive()) << "the copy does not share the original's tween";
    // With the original killed, an arm that stays at 2 proves that the copy is not moving it.
    original.Kill();
    Run(0.5f);
    ExpectNear(arm.LocalPosition(), {0, 0, 2}, 1e-3f, "the original stopped");
    SceneNode* copiedArm = copy.Find("arm");
    ASSERT_NE(copiedArm, nullptr);
    EXPECT_TRUE(copied->GetTween().IsActive());
    // The copied arm starts from z = 2, where the original stood when copied, so half of the way
    // to 4 is about 3. Starting from 0 it would only have reached 2.
    EXPECT_GT(copiedArm->LocalPosition().z, 2.5f) << "the copy drives its own arm";
    Run(1.0f);
    EXPECT_EQ(copiedArm->LocalPosition(), Vec3(0, 0, 4));
}

TEST_F(TweenAnimationTest, DestroyingTheComponentKillsItsTween) {
    SceneNode& lamp = scene.CreateNode("lamp");
    Animate(lamp, "lamp", true).SetLoops(-1, engine::LoopType::Yoyo);
    Step();
    // This handle is kept outside the component, so it can still be asked after the destruction
    // and must then report an inactive tween.
    Tween tween = lamp.GetComponent<TweenAnimation>()->GetTween();
    ASSERT_TRUE(tween.IsActive());
    scene.DestroyImmediate(lamp);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_EQ(Tweens::PlayById("lamp"), 0) << "no longer addressed by its id";
}

TEST_F(TweenAnimationTest, AuthoredKindsReachTheirEnds) {
    struct Case {
        TweenAnimationKind kind;
        Vec3 value;
        float uniform;
        bool relative;
    };
    const Case cases[] = {
        {TweenAnimationKind::Move, {1, 2, 3}, 0, false},
        {TweenAnimationKind::LocalMove, {1, 2, 3}, 0, true},
        {TweenAnimationKind::Scale, {1, 2, 3}, 0, false},
        {TweenAnimationKind::UniformScale, {}, 2.5f, false},
        {TweenAnimationKind::LocalRotate, {0, 90, 0}, 0, false},
        {TweenAnimationKind::LocalRotateAdd, {0, 450, 0}, 0, false},
        {TweenAnimationKind::Path, {}, 0, false},
    };
    for (const Case& c : cases) {
        SceneNode& node = scene.CreateNode("node");
        node.SetLocalPosition({1, 0, 0});
        TweenAnimation& animation = Animate(node, "a", true);
        animation.SetKind(c.kind);
        animation.SetEndValue(c.value);
        animation.SetEndFloat(c.uniform);
        animation.SetRelative(c.relative);
        // The path is set for each kind, and those other than Path must still reach their own end
        // value.
        animation.SetPath({{1, 0, 4}, {5, 0, 4}}, engine::PathType::CatmullRom);
        // Slightly longer than the 1 s duration, so the ends can be compared exactly.
        Run(1.1f);
        SCOPED_TRACE(static_cast<int>(c.kind));
        switch (c.kind) {
            case TweenAnimationKind::Move:
                EXPECT_EQ(node.Position(), c.value);
                break;
            case TweenAnimationKind::LocalMove:
                // The move is relative: the start (1,0,0) plus (1,2,3).
                EXPECT_EQ(node.LocalPosition(), Vec3(2, 2, 3));
                break;
            case TweenAnimationKind::Scale:
                EXPECT_EQ(node.LocalScale(), c.value);
                break;
            case TweenAnimationKind::UniformScale:
                EXPECT_EQ(node.LocalScale(), Vec3(2.5f));
                break;
            case TweenAnimationKind::LocalRotate:
            case TweenAnimationKind::LocalRotateAdd:
                // Adding 450 degrees is one full turn plus 90, so both kinds finish in the same
                // orientation.
                fixtures::ExpectSameRotation(node.LocalRotation(),
                                             engine::QuatFromEuler({0, 90, 0}));
                break;
            case TweenAnimationKind::Path:
                EXPECT_EQ(node.Position(), Vec3(5, 0, 4));
                break;
            case TweenAnimationKind::Rotate:
                break;
        }
        scene.DestroyImmediate(node);
    }
}

TEST_F(TweenAnimationTest, BadSettingsAreReportedWithTheirPlace) {
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so it must not stay installed beyond this
    // test.
    auto previous = engine::Log::SetSink(
        [&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    SceneNode& gate = scene.CreateNode("gate");
    TweenAnimation& negative = Animate(gate, "open", true);
    negative.SetDuration(-1.0f);
    SceneNode& belt = scene.CreateNode("belt");
    TweenAnimation& empty = Animate(belt, "run", true);
    empty.SetKind(TweenAnimationKind::Path);
    Step();
    // Restored before the assertions, because a failing ASSERT_EQ returns from the test and would
    // leave the sink pointing at a destroyed vector.
    engine::Log::SetSink(previous);
    EXPECT_EQ(gate.Position(), Vec3(1, 0, 0)) << "a negative duration plays as 0 s";
    // A path without points makes no tween at all, whereas the negative duration still moved its
    // node to the end within one step.
    EXPECT_FALSE(empty.GetTween().IsActive());
    // Stops here if a report is absent, since the lines below index both entries.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("'open' on node 'gate'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("negative"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("'run' on node 'belt'"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("waypoints"), std::string::npos) << lines[1];
}

}  // namespace
