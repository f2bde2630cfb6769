/*
 * Steps a tween system through simulated frames and checks where nodes, captured values and
 * callback counts stand after each stretch of time. The tests make tweens through the static
 * Tweens factories, which work on the current system, then advance the clock by one frame with
 * Step or by a number of seconds with Run. The outcome is read from the node, from a captured
 * variable or through the Tween handle. Tests that loop over a table keep one system for the whole
 * table, so a case has to finish or kill its tween before the next one begins. Callbacks capture
 * locals by reference, which is a second reason for not leaving a tween alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/tween/tweens.h"
#include "tests/engine/tween/tween_fixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Quat;
using engine::SceneNode;
using engine::Tween;
using engine::Tweens;
using engine::Vec3;
using fixtures::ExpectNear;
using fixtures::FRAME;

class TweenSystemTest : public fixtures::TweenFixture {
protected:
    // The base class is built before this member, so the scene already exists here. Each test gets
    // a new fixture object and with it a new node.
    SceneNode& node = scene.CreateNode("node");
};

// --- timing ---

TEST_F(TweenSystemTest, LinearMoveEndsExactlyOnItsLastFrameWithoutOvershooting) {
    struct Case {
        float duration;
        float frame;
        int frames;  // frames until the end
    };
    // Frames of 0.1 s add up to just under 0.3 s and 0.6 s (float steps): those still end on
    // their last frame, not one later.
    const Case cases[] = {{1.0f, FRAME, 60}, {0.5f, 0.1f, 5}, {2.0f, 0.25f, 8},
                          {0.3f, FRAME, 18}, {0.6f, 0.1f, 6}, {0.3f, 0.1f, 3}};
    for (const Case& c : cases) {
        // Neither 0.1 nor 0.3 has an exact float form, so start + (end - start) can miss the end
        // by a rounding step. The exact comparison after the last frame therefore asks for the end
        // value itself, not for a close interpolation.
        node.SetPosition({0.1f, 0, 0});
        const Vec3 end{0.3f, -2.7f, 5.9f};
        int completed = 0;
        Tween tween = Tweens::Move(node, end, c.duration).SetEase(Ease::Linear).OnComplete([&] {
            ++completed;
        });
        float lastX = node.Position().x;
        // Runs all frames but the last: with 0.5 s in frames of 0.1 s, four steps reach 0.4 s and
        // the fifth, below, has to finish the move. Y travels downwards to -2.7, so its overshoot
        // check is the other way round.
        for (int frame = 1; frame < c.frames; ++frame) {
            Step(c.frame);
            const Vec3 at = node.Position();
            EXPECT_LE(at.x, end.x) << c.duration << " s, frame " << frame;
            EXPECT_GE(at.y, end.y) << c.duration << " s, frame " << frame;
            EXPECT_LE(at.z, end.z) << c.duration << " s, frame " << frame;
            EXPECT_GE(at.x, lastX) << "no step backwards";
            lastX = at.x;
        }
        EXPECT_EQ(completed, 0) << c.duration << " s: not done one frame early";
        Step(c.frame);
        EXPECT_EQ(completed, 1) << c.duration << " s";
        EXPECT_EQ(node.Position(), end) << c.duration << " s: exactly the end value";
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenSystemTest, DelayedTweenStartsAfterItsDelayFromWhereTheNodeIsThen) {
    int started = 0;
    float startedAt = -1.0f;
    Tweens::Move(node, {4, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] {
        ++started;
        startedAt = static_cast<float>(time.TimeSinceStart());
    });
    // Half of the 0.5 s delay, so the node can be moved while the tween is still waiting.
    Run(0.25f);
    EXPECT_EQ(node.Position(), Vec3(0, 0, 0)) << "nothing moves during the delay";
    node.SetPosition({2, 0, 0});  // the start value is read when the delay is over
    // One second has now passed: 0.5 s of delay and 0.5 s of movement. Half way from 2 to 4 is 3,
    // while a start value read at creation would give 2, half way from 0 to 4.
    Run(0.75f);
    EXPECT_EQ(started, 1);
    // Half a frame of tolerance accepts just the frame that falls on 0.5 s, not the one before or
    // after it.
    EXPECT_NEAR(startedAt, 0.5f, FRAME / 2);
    ExpectNear(node.Position(), {3, 0, 0}, 1e-3f, "half way from where it was at 0.5 s");
    Run(1.0f);
    EXPECT_EQ(started, 1) << "OnStart runs once";
    EXPECT_EQ(node.Position(), Vec3(4, 0, 0));
}

TEST_F(TweenSystemTest, TweensWithoutAnEaseUseTheSystemDefault) {
    struct Case {
        bool changeDefault;
        float expectedHalfway;
    };
    // The order matters: the changed default stays in the system, so the untouched default has to
    // be measured first. At half time a quadratic ease-out gives 1 - 0.5 * 0.5 = 0.75, and InQuad
    // gives 0.5 * 0.5 = 0.25.
    for (const Case c : {Case{false, 0.75f}, Case{true, 0.25f}}) {
        if (c.changeDefault) {
            tweens.SetDefaultEase(Ease::InQuad);
        }
        node.SetPosition({0, 0, 0});
        Tweens::Move(node, {1, 0, 0}, 1.0f);
        // This second tween serves as a clock: its elapsed time confirms that the eased position
        // is read at half time. Its explicit ease also has to keep working beside the changed
        // default.
        Tween linear =
            Tweens::LocalMove(scene.CreateNode("other"), {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
        Run(0.5f);
        EXPECT_NEAR(node.Position().x, c.expectedHalfway, 1e-3f);
        EXPECT_NEAR(linear.Elapsed(), 0.5f, 1e-4f);
        // Plays both tweens to their end, so that the old move does not write to the node after
        // the next case has reset it.
        Run(0.5f);
    }
}

TEST_F(TweenSystemTest, SpeedBasedMoveTakesDistanceOverSpeed) {
    node.SetPosition({0, 0, 0});
    // With SetSpeedBased the third argument is units per second. From the origin to (6, 8, 0) is
    // 10 units, which at 5 units per second takes 2 s.
    Tween tween = Tweens::Move(node, {6, 8, 0}, 5.0f).SetSpeedBased().SetEase(Ease::Linear);
    // The distance depends on the start position, which is read when the tween starts, so there is
    // no duration to report before the first step.
    EXPECT_EQ(tween.Duration(), 0.0f) << "unknown before it starts";
    Step();
    EXPECT_FLOAT_EQ(tween.Duration(), 2.0f);
    // Step has already used one frame, so this run ends at 1.0 s, half of the 2 s, with the node
    // at (3, 4, 0).
    Run(1.0f - FRAME);
    ExpectNear(node.Position(), {3, 4, 0}, 1e-3f);
    Run(1.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenSystemTest, TweenMadeDuringAnUpdateStartsWithTheNextOne) {
    SceneNode& other = scene.CreateNode("other");
    // Declared out here so that the handle filled in by the callback can still be checked after
    // the step.
    Tween late;
    Tweens::Move(node, {1, 0, 0}, 1.0f).OnStart([&] {
        late = Tweens::Move(other, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    });
    // The callback adds a tween while the system is in the middle of its update. The new tween
    // must not be advanced in that same pass, or it would lose its first frame to a time before it
    // existed.
    Step();
    ASSERT_TRUE(late.IsActive());
    EXPECT_EQ(late.Elapsed(), 0.0f);
    EXPECT_EQ(other.Position(), Vec3(0, 0, 0));
    Step();
    // At 1 unit per second, one frame of movement equals the frame time itself.
    EXPECT_NEAR(other.Position().x, FRAME, 1e-5f);
}

// --- loops ---

TEST_F(TweenSystemTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        float at;
        float expectedX;
    };
    // Loops last 1 s and cover 1 unit. At 1.25 s Restart is a quarter into its second loop (0.25),
    // Yoyo is on its way back (1 - 0.25 = 0.75), and Incremental adds each loop to the last (2.25
    // at 2.25 s). The 3.5 s rows lie beyond the third loop and show the resting place: an odd
    // number of Yoyo loops ends at the far side, 1.
    const Case cases[] = {
        {LoopType::Restart, 0.5f, 0.5f},       {LoopType::Restart, 1.25f, 0.25f},
        {LoopType::Restart, 2.75f, 0.75f},     {LoopType::Restart, 3.5f, 1.0f},
        {LoopType::Yoyo, 1.25f, 0.75f},        {LoopType::Yoyo, 2.25f, 0.25f},
        {LoopType::Yoyo, 3.5f, 1.0f},          {LoopType::Incremental, 1.5f, 1.5f},
        {LoopType::Incremental, 2.25f, 2.25f}, {LoopType::Incremental, 3.5f, 3.0f},
    };
    for (const Case& c : cases) {
        SceneNode& mover = scene.CreateNode("mover");
        int completed = 0;
        Tween tween = Tweens::Move(mover, {1, 0, 0}, 1.0f)
                          .SetEase(Ease::Linear)
                          .SetLoops(3, c.type)
                          .OnComplete([&] { ++completed; });
        Run(c.at);
        EXPECT_NEAR(mover.Position().x, c.expectedX, 1e-3f)
            << static_cast<int>(c.type) << " at " << c.at;
        EXPECT_EQ(completed, c.at > 3.0f ? 1 : 0) << "OnComplete after the last loop only";
        EXPECT_EQ(tween.IsActive(), c.at < 3.0f);
        // Cases that stop before 3 s leave a running tween whose callback refers to this round's
        // counter, so it is killed before the counter and the node go away.
        tween.Kill();
        scene.DestroyImmediate(mover);
    }
}

TEST_F(TweenSystemTest, EndlessLoopsKeepGoingUntilCompleted) {
    int completed = 0;
    Tween tween = Tweens::Move(node, {2, 0, 0}, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Incremental)
                      .OnComplete([&] { ++completed; });
    // At 0.5 s per loop, 100.25 s is 200 full loops and half of another. Each loop adds 2 units,
    // so the node is near 200 * 2 + 1 = 401. The tolerance leaves room for rounding summed over
    // thousands of frames, yet is less than the distance covered in one frame.
    Run(100.25f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(tween.CompletedLoops(), 200);
    EXPECT_NEAR(node.Position().x, 401.0f, 0.05f);
    // An endless tween has no last loop to jump to, so completing it finishes the loop in
    // progress, the 201st: 201 * 2 = 402.
    tween.Complete();
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(node.Position().x, 402.0f, 1e-3f) << "ends with the current loop";
    EXPECT_FALSE(tween.IsActive());
}

// --- rotations ---

TEST_F(TweenSystemTest, RotationModes) {
    struct Case {
        engine::RotateMode mode;
        Vec3 euler;
        LoopType loopType;
        float at;
        Vec3 expectedEuler;
    };
    // The expected angle is the share of the turn done so far: 0.45 * 720 = 324. For the wheel,
    // 2.25 loops of 360 degrees make 810, which is two full turns and 90 degrees.
    const Case cases[] = {
        // The short way from 0 to 270 degrees of yaw goes through -45.
        {engine::RotateMode::Fast, {0, 270, 0}, LoopType::Restart, 0.5f, {0, -45, 0}},
        // Beyond 360: half of two turns is one turn, a quarter is half a turn.
        {engine::RotateMode::FastBeyond360, {0, 720, 0}, LoopType::Restart, 0.25f, {0, 180, 0}},
        {engine::RotateMode::FastBeyond360, {0, 720, 0}, LoopType::Restart, 0.45f, {0, 324, 0}},
        // A wheel: 360 degrees per loop about x, looping on from where it stopped.
        {engine::RotateMode::LocalAxisAdd, {360, 0, 0}, LoopType::Incremental, 2.25f, {90, 0, 0}},
        {engine::RotateMode::LocalAxisAdd, {360, 0, 0}, LoopType::Incremental, 0.5f, {180, 0, 0}},
    };
    for (const Case& c : cases) {
        SceneNode& wheel = scene.CreateNode("wheel");
        // Endless loops keep the tween alive at whatever time a case reads it, including 2.25 s,
        // so each round has to kill it.
        Tween tween = Tweens::LocalRotate(wheel, c.euler, 1.0f, c.mode)
                          .SetEase(Ease::Linear)
                          .SetLoops(-1, c.loopType);
        Run(c.at);
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " at " << c.at);
        fixtures::ExpectSameRotation(wheel.LocalRotation(), engine::QuatFromEuler(c.expectedEuler));
        tween.Kill();
    }
}

TEST_F(TweenSystemTest, WorldRotationTowardsAQuaternionUnderATurnedParent) {
    SceneNode& parent = scene.CreateNode("parent");
    // The turned parent makes the child's local and world rotations differ, so writing the target
    // as a local rotation would end in the wrong orientation.
    parent.SetLocalEulerAngles({0, 90, 0});
    SceneNode& child = scene.CreateNode("child", &parent);
    const Quat target = engine::QuatFromEuler({0, 0, 90});
    Tweens::Rotate(child, target, 1.0f).SetEase(Ease::Linear);
    Run(1.0f);
    fixtures::ExpectSameRotation(child.Rotation(), target);
}

// --- values, relative and from ---

TEST_F(TweenSystemTest, ValueTweensOfEveryType) {
    float alpha = 1.0f;
    Vec3 colour{0, 0, 0};
    double money = 10.0;
    int64_t coins = 100;
    Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return colour; }, [&](Vec3 v) { colour = v; }, Vec3(1, 0.5f, 0), 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return money; }, [&](double v) { money = v; }, 20.0, 1.0f)
        .SetEase(Ease::Linear);
    // The target is spelled as int64_t to match the type the getter returns. Whole numbers have to
    // survive small errors in the summed time: just under 0.25 s gives a little less than 125,
    // which would turn into 124 if the fraction were simply cut off.
    Tweens::To([&] { return coins; }, [&](int64_t v) { coins = v; }, int64_t{200}, 1.0f)
        .SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_NEAR(alpha, 0.75f, 1e-4f);
    ExpectNear(colour, {0.25f, 0.125f, 0});
    EXPECT_NEAR(money, 12.5, 1e-3);
    EXPECT_EQ(coins, 125);
    // The end values are compared exactly, unlike the quarter-way values, because the last frame
    // has to deliver the target itself.
    Run(0.75f);
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_EQ(colour, Vec3(1, 0.5f, 0));
    EXPECT_EQ(money, 20.0);
    EXPECT_EQ(coins, 200);
}

TEST_F(TweenSystemTest, RelativeAndFromTweens) {
    struct Case {
        bool relative;
        bool isFrom;
        float firstFrameX;  // after the first frame (almost the start)
        float endX;
    };
    // Relative adds the argument to the current position, 1 + 3 = 4. From swaps the two ends: the
    // node jumps to the given value and travels back to where it was, so relative and from
    // together run from 4 to 1.
    const Case cases[] = {{false, false, 1.0f, 3.0f},
                          {true, false, 1.0f, 4.0f},
                          {false, true, 3.0f, 1.0f},
                          {true, true, 4.0f, 1.0f}};
    for (const Case& c : cases) {
        node.SetPosition({1, 0, 0});
        Tweens::Move(node, {3, 0, 0}, 1.0f)
            .SetEase(Ease::Linear)
            .SetRelative(c.relative)
            .SetFrom(c.isFrom);
        // One frame moves the node by at most 3 units * FRAME, which stays within the 0.1
        // tolerance around the start.
        Step();
        EXPECT_NEAR(node.Position().x, c.firstFrameX, 0.1f) << c.relative << c.isFrom;
        Run(1.0f);
        EXPECT_EQ(node.Position().x, c.endX) << c.relative << c.isFrom;
    }
}

// --- control ---

TEST_F(TweenSystemTest, KillSkipsCallbacksUnlessAskedToComplete) {
    struct Case {
        bool complete;
        float expectedX;
        int expectedCompletes;
    };
    // A plain kill at 0.25 s leaves the node where it is, 0.25 * 2 = 0.5. Kill(true) first jumps
    // to the end value 2 and reports completion.
    for (const Case c : {Case{false, 0.5f, 0}, Case{true, 2.0f, 1}}) {
        node.SetPosition({0, 0, 0});
        int completes = 0;
        int updates = 0;
        int kills = 0;
        Tween tween = Tweens::Move(node, {2, 0, 0}, 1.0f)
                          .SetEase(Ease::Linear)
                          .OnUpdate([&] { ++updates; })
                          .OnComplete([&] { ++completes; })
                          .OnKill([&] { ++kills; });
        Run(0.25f);
        const int updatesBefore = updates;
        tween.Kill(c.complete);
        EXPECT_FALSE(tween.IsActive());
        Run(1.0f);
        EXPECT_NEAR(node.Position().x, c.expectedX, 1e-3f) << c.complete;
        EXPECT_EQ(completes, c.expectedCompletes) << c.complete;
        EXPECT_EQ(kills, 1) << "OnKill reports every kill";
        // The one extra call allowed is for Kill(true), whose jump to the end may count as an
        // update.
        EXPECT_LE(updates, updatesBefore + 1) << "no updates after the kill";
    }
}

TEST_F(TweenSystemTest, PauseHoldsAndPlayResumes) {
    Tween tween = Tweens::Move(node, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Run(0.25f);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    // A full second passes while paused, as long as the whole tween. If paused time counted, the
    // node would be at 1 after Play instead of going on from 0.25.
    Run(1.0f);
    EXPECT_NEAR(node.Position().x, 0.25f, 1e-3f);
    tween.Play();
    Run(0.5f);
    EXPECT_NEAR(node.Position().x, 0.75f, 1e-3f);
}

TEST_F(TweenSystemTest, RestartGoesBackToTheStartValuesAndWaitsForTheDelayAgain) {
    int starts = 0;
    int completes = 0;
    node.SetPosition({1, 0, 0});
    // Without SetAutoKill(false) the finished tween would be gone and the handle would have
    // nothing left to restart.
    Tween tween = Tweens::Move(node, {3, 0, 0}, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetDelay(0.5f)
                      .SetAutoKill(false)
                      .OnStart([&] { ++starts; })
                      .OnComplete([&] { ++completes; });
    Run(2.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(tween.IsActive()) << "kept after completing without auto-kill";
    EXPECT_FALSE(tween.IsPlaying());
    tween.Restart();
    EXPECT_EQ(node.Position(), Vec3(1, 0, 0)) << "back at the start at once";
    // 0.4 s is still inside the 0.5 s delay. The next 1.1 s bring the total to 1.5 s, exactly the
    // delay plus the duration.
    Run(0.4f);
    EXPECT_EQ(node.Position(), Vec3(1, 0, 0)) << "the delay counts again";
    Run(1.1f);
    EXPECT_EQ(node.Position(), Vec3(3, 0, 0));
    EXPECT_EQ(completes, 2);
    // A restart replays the movement and OnComplete, but does not report OnStart again.
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenSystemTest, StaleHandlesStayDeadWhenTheirSlotIsReused) {
    Tween first = Tweens::Move(node, {1, 0, 0}, 0.1f);
    Run(0.2f);
    EXPECT_FALSE(first.IsActive());
    Tween second = Tweens::Move(node, {5, 0, 0}, 1.0f);
    // The rest of the test means something only if both handles share an index. They must still be
    // told apart, so the index alone cannot identify a tween.
    ASSERT_EQ(second.Index(), first.Index()) << "the freed slot is reused";
    first.Kill();
    first.Pause();
    // Had this delay reached the second tween, the node would not have moved at all by the end of
    // the run below.
    first.SetDelay(3.0f).SetLoops(-1);
    EXPECT_TRUE(second.IsActive());
    Run(1.0f);
    EXPECT_EQ(node.Position(), Vec3(5, 0, 0)) << "the old handle changed nothing";
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_FALSE(Tween().IsActive());
}

// --- callbacks that kill and destroy ---

TEST_F(TweenSystemTest, CallbacksMayKillTheirOwnTweenAndOthers) {
    SceneNode& other = scene.CreateNode("other");
    int selfUpdates = 0;
    int selfCompletes = 0;
    // The handle is declared before the tween is made so that the callback can capture it by
    // reference. Callbacks run during updates, by which time the assignment is done.
    Tween self;
    self = Tweens::Move(node, {1, 0, 0}, 1.0f)
               .OnUpdate([&] {
                   if (++selfUpdates == 3) {
                       self.Kill();
                   }
               })
               .OnComplete([&] { ++selfCompletes; });
    // `victim` comes after `killer`, so it would be advanced later in the same Update.
    int victimUpdates = 0;
    Tween victim;
    // A value tween with a setter that does nothing: it exists just to run its OnStart in the
    // first update, before the victim has been advanced even once.
    Tween killer =
        Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).OnStart([&] { victim.Kill(); });
    victim = Tweens::Move(other, {1, 0, 0}, 1.0f).OnUpdate([&] { ++victimUpdates; });
    // Twice the duration of these tweens, so one that survived its kill would show up in the
    // counts or in the position.
    Run(2.0f);
    EXPECT_EQ(selfUpdates, 3);
    EXPECT_EQ(selfCompletes, 0);
    EXPECT_EQ(victimUpdates, 0);
    EXPECT_EQ(other.Position(), Vec3(0, 0, 0));
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(killer.IsActive());
}

TEST_F(TweenSystemTest, CallbackMayCompleteOrRestartItsOwnTween) {
    int completes = 0;
    Tween tween;
    tween =
        Tweens::Move(node, {2, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    // Completing from inside OnUpdate ends the tween while the system is still advancing it.
    // OnComplete must run once, not again when the interrupted update carries on.
    tween.OnUpdate([&] {
        if (tween.Elapsed() > 0.25f) {
            tween.Complete();
        }
    });
    Run(0.5f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(node.Position(), Vec3(2, 0, 0));
    EXPECT_FALSE(tween.IsActive());

    int loops = 0;
    Tween again;
    // Restarting from OnComplete has to win over the automatic kill that normally follows
    // completion. Three plays of 0.5 s take 1.5 s, which fits into the 2 s run, and the third
    // completion lets the tween go.
    again = Tweens::Move(node, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        if (++loops < 3) {
            again.Restart();
        }
    });
    Run(2.0f);
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(node.Position(), Vec3(4, 0, 0));
}

TEST_F(TweenSystemTest, DestroyingTheNodeKillsItsTweenWithoutCallbacks) {
    struct Case {
        const char* name;
        bool immediately;  // DestroyImmediate between frames, else Destroy (end of frame)
        bool paused;
        int lastCalls;  // callbacks still due: the update before the end-of-frame flush
    };
    // With Destroy the node is still there for the next update, so one more OnUpdate is due before
    // the flush. A paused tween makes no such call, yet it too has to disappear once its node is
    // gone.
    const Case cases[] = {
        {"end of frame", false, false, 1}, {"at once", true, false, 0}, {"paused", false, true, 0}};
    for (const Case& c : cases) {
        SceneNode& doomed = scene.CreateNode("doomed");
        int calls = 0;
        // All three callbacks share one counter, so a stray OnComplete or OnKill is caught as well
        // as a late update.
        Tween tween = Tweens::Move(doomed, {1, 0, 0}, 1.0f)
                          .OnUpdate([&] { ++calls; })
                          .OnComplete([&] { ++calls; })
                          .OnKill([&] { ++calls; });
        Run(0.5f);
        const int before = calls;
        if (c.paused) {
            tween.Pause();
        }
        if (c.immediately) {
            scene.DestroyImmediate(doomed);
        } else {
            scene.Destroy(doomed);
        }
        Step();
        EXPECT_EQ(tween.IsActive(), !c.immediately) << c.name << ": noticed at the next update";
        Step();
        EXPECT_FALSE(tween.IsActive()) << c.name;
        Run(1.0f);
        EXPECT_EQ(calls, before + c.lastCalls) << c.name;
    }
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenSystemTest, NodeDestroyedInsideAnotherTweensCallbackIsNotTouched) {
    engine::Ref<SceneNode> doomed(scene.CreateNode("doomed"));
    int doomedUpdates = 0;
    // Holds the destruction back until the doomed tween has run for half a second, so the step
    // under test meets a tween that is already moving its node.
    bool destroyNow = false;
    // Made first, so it runs before the doomed node's tween in each Update.
    Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).OnUpdate([&] {
        if (destroyNow && doomed) {
            scene.DestroyImmediate(*doomed);
        }
    });
    Tween doomedTween =
        Tweens::Move(doomed, {1, 0, 0}, 1.0f).OnUpdate([&] { ++doomedUpdates; }).OnComplete([&] {
            ++doomedUpdates;
        });
    Run(0.5f);
    const int before = doomedUpdates;
    destroyNow = true;
    // A single step: the first tween destroys the node, and the second comes up later in the same
    // pass. It has to notice the loss before it writes a position or calls back.
    Step();
    EXPECT_FALSE(doomedTween.IsActive()) << "killed in the same Update as its node died";
    EXPECT_EQ(doomedUpdates, before);
}

TEST_F(TweenSystemTest, LinkedTweenDiesSilentlyWithItsOwner) {
    auto& owner = scene.CreateNode("owner").AddComponent<fixtures::Recorder>();
    float value = 0.0f;
    int calls = 0;
    // A value tween has no node whose death could end it, so SetLink ties it to the component
    // instead.
    Tween tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                      .SetLink(owner)
                      .OnComplete([&] { ++calls; })
                      .OnKill([&] { ++calls; });
    Run(0.5f);
    // Destroys just the component, not its node. Unlike an explicit Kill, this ending does not
    // reach OnKill.
    scene.DestroyImmediate(owner);
    const float before = value;
    Run(1.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(value, before);
    EXPECT_EQ(calls, 0);
}

// --- time scale ---

TEST_F(TweenSystemTest, RealtimeTweensAndDelayedCallsIgnoreTheTimeScale) {
    SceneNode& scaled = scene.CreateNode("scaled");
    Tweens::Move(node, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUpdateRealtime();
    Tweens::Move(scaled, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    int realtimeCalls = 0;
    int scaledCalls = 0;
    Tweens::DelayedCall(0.5f, [&] { ++realtimeCalls; });
    // The last argument false makes the call follow scaled time. The call above leaves it out and
    // runs on real time.
    Tweens::DelayedCall(
        0.5f, [&] { ++scaledCalls; }, false);
    // Set before the first step, so the scaled tween and the scaled call receive no time at all in
    // the first half of the test.
    time.SetTimeScale(0.0f);
    // Stopping one frame short and then stepping once pins the call to the frame on which 0.5 s is
    // reached.
    Run(0.5f - FRAME);
    EXPECT_EQ(realtimeCalls, 0);
    Step();
    EXPECT_EQ(realtimeCalls, 1);
    Run(0.5f);
    EXPECT_EQ(node.Position(), Vec3(1, 0, 0));
    EXPECT_EQ(scaled.Position(), Vec3(0, 0, 0));
    EXPECT_EQ(scaledCalls, 0);
    time.SetTimeScale(2.0f);
    // Run counts unscaled seconds: 0.25 s at double speed is 0.5 s of scaled time, enough for the
    // delayed call and half of the move.
    Run(0.25f);
    EXPECT_EQ(scaledCalls, 1);
    EXPECT_NEAR(scaled.Position().x, 0.5f, 1e-3f);
}

TEST_F(TweenSystemTest, DelayedCallCanBeCancelled) {
    int calls = 0;
    // A delayed call is handed out as a Tween, so a plain Kill before the time is up cancels it.
    Tween call = Tweens::DelayedCall(0.5f, [&] { ++calls; });
    Run(0.25f);
    call.Kill();
    Run(1.0f);
    EXPECT_EQ(calls, 0);
}

// --- bad input ---

TEST_F(TweenSystemTest, BadArgumentsAreReportedAndGiveUsableFallbacks) {
    std::vector<std::string> lines;
    // Collects log lines in place of the normal output. The sink refers to a local vector, so the
    // old one is put back before ASSERT_EQ, which could leave the function early.
    auto previous = engine::Log::SetSink(
        [&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    EXPECT_FALSE(Tweens::Move(nullptr, {1, 0, 0}, 1.0f).IsActive());
    EXPECT_FALSE(Tweens::Path(node, {}, 1.0f).IsActive());
    Tween negative = Tweens::Move(node, {1, 0, 0}, -2.0f);
    Step();
    EXPECT_EQ(node.Position(), Vec3(1, 0, 0)) << "a negative duration ends at once";
    EXPECT_FALSE(negative.IsActive());
    engine::Log::SetSink(previous);
    // One line for each bad call, in the order of the calls, which is what the indexes below rely
    // on.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Tweens::Move"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("no waypoints"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("negative duration"), std::string::npos) << lines[2];
}

TEST_F(TweenSystemTest, WithoutACurrentSystemFactoriesMakeNothing) {
    Tween mine = Tweens::Move(node, {1, 0, 0}, 1.0f);
    engine::TweenSystem other;
    other.MakeCurrent();
    Tween onOther = Tweens::Move(node, {1, 0, 0}, 1.0f);
    EXPECT_TRUE(onOther.IsActive());
    {
        engine::TweenSystem temporary;
        // Takes over as the current system and is destroyed at the end of the block. The current
        // system is then none at all; it does not fall back to the one before it.
        temporary.MakeCurrent();
    }
    EXPECT_EQ(engine::TweenSystem::Current(), nullptr);
    auto previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    EXPECT_FALSE(Tweens::Move(node, {1, 0, 0}, 1.0f).IsActive());
    engine::Log::SetSink(previous);
    // Handles are looked up in whichever system is current, so the fixture's system has to be back
    // in place before its own handle can be checked.
    tweens.MakeCurrent();
    // Both tweens were the first in their system and share an index. Without that, the next check
    // would not show that handles of different systems are kept apart.
    ASSERT_EQ(onOther.Index(), mine.Index());
    EXPECT_FALSE(onOther.IsActive()) << "a handle from another system names nothing here";
    EXPECT_TRUE(mine.IsActive());
}

}  // namespace
