/*
 * Checks that a coroutine awaiting a tween goes on when the tween is over, whether it was played
 * out, completed, killed or lost its target, and not before. AwaitOnRunner starts the routine on a
 * component and the routine stores the time at which it resumed. The tests then step the clock and
 * compare that time with the expected end.
 */
#include "engine/tween/tween_wait.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/tween/tweens.h"
#include "tests/engine/tween/tween_fixture.h"

namespace {

using engine::Ease;
using engine::Routine;
using engine::SceneNode;
using engine::Tween;
using engine::Tweens;
using engine::WaitForTween;
using fixtures::FRAME;

class TweenWaitTest : public fixtures::TweenFixture {
protected:
    // Starts a routine that waits for `tween` and notes the time it went on at.
    void AwaitOnRunner(Tween tween) {
        // Clears the result of an earlier wait, which would otherwise pass for this one.
        resumedAt.reset();
        // The handle and the fixture are passed as parameters because a coroutine keeps its
        // parameters in its own frame. Captures would live in this temporary lambda, which is gone
        // before the routine resumes.
        runner.StartRoutine([](Tween awaited, TweenWaitTest& test) -> Routine {
            co_await WaitForTween{awaited};
            test.resumedAt = test.time.TimeSinceStart();
        }(tween, *this));
    }

    SceneNode& node = scene.CreateNode("node");
    engine::Component& runner = scene.CreateNode("runner").AddComponent<fixtures::Recorder>();
    std::optional<double> resumedAt;
};

TEST_F(TweenWaitTest, ResumesOnceTheTweenIsOverHoweverItEnds) {
    struct Case {
        const char* name;
        std::function<Tween(SceneNode&)> make;
        std::function<void(Tween&, SceneNode&)> endEarly;  // at 0.25 s; none: play to the end
        double endsAt;
    };
    const auto move = [](SceneNode& moved) { return Tweens::Move(moved, {1, 0, 0}, 1.0f); };
    // The kept tweens stay active after completing, so waiting for the handle to turn inactive
    // would hang there.
    const std::vector<Case> cases = {
        {"completes", move, nullptr, 1.0},
        {"kept after completing", [&](SceneNode& moved) { return move(moved).SetAutoKill(false); },
         nullptr, 1.0},
        {"killed", move, [](Tween& tween, SceneNode&) { tween.Kill(); }, 0.25},
        {"killed completing", move, [](Tween& tween, SceneNode&) { tween.Kill(true); }, 0.25},
        {"endless, completed and kept",
         [&](SceneNode& moved) { return move(moved).SetLoops(-1).SetAutoKill(false); },
         [](Tween& tween, SceneNode&) { tween.Complete(); }, 0.25},
        {"target destroyed", move,
         [this](Tween&, SceneNode& moved) { scene.DestroyImmediate(moved); }, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneNode& moved = scene.CreateNode(c.name);
        Tween tween = c.make(moved).SetEase(Ease::Linear);
        const double start = time.TimeSinceStart();
        AwaitOnRunner(tween);
        Run(0.25f);
        // An empty std::function tests as false, which leaves the tween to play to its end.
        if (c.endEarly) {
            c.endEarly(tween, moved);
        }
        Run(1.5f);
        ASSERT_TRUE(resumedAt.has_value());
        // Tweens advance after routines: the routine goes on in the step after the tween ends.
        EXPECT_GE(*resumedAt - start, c.endsAt - 1e-6);
        EXPECT_LE(*resumedAt - start, c.endsAt + 2 * FRAME + 1e-6);
        // Ends the tweens that were kept alive, so they do not carry on into the next case.
        tween.Kill();
    }
}

TEST_F(TweenWaitTest, APausedTweenKeepsTheRoutineWaitingUntilItPlaysToItsEnd) {
    Tween tween =
        Tweens::Move(node, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(2).SetAutoKill(false);
    AwaitOnRunner(tween);
    Run(1.5f);  // into the second loop: one loop completed
    tween.Pause();
    Run(1.0f);
    EXPECT_FALSE(resumedAt.has_value());
    tween.Play();
    // The clock passes 3.0 s here: two loops of 1 s plus the 1 s pause.
    Run(0.6f);
    ASSERT_TRUE(resumedAt.has_value());
    EXPECT_NEAR(*resumedAt, 3.0, 2 * FRAME + 1e-6);
}

TEST_F(TweenWaitTest, ATweenAlreadyOverLetsTheRoutineGoOnAtOnce) {
    Tween finished = Tweens::Move(node, {1, 0, 0}, 0.1f);
    Run(0.5f);
    ASSERT_FALSE(finished.IsActive());
    // No step follows, so the routine must run through the wait while it is being started.
    AwaitOnRunner(finished);
    ASSERT_TRUE(resumedAt.has_value());
    EXPECT_DOUBLE_EQ(*resumedAt, time.TimeSinceStart());
    AwaitOnRunner(Tween{});
    EXPECT_TRUE(resumedAt.has_value()) << "a handle to no tween";
}

}  // namespace
