// Owned tweens: a tween, sequence or delayed call belongs to the work owner current when it was
// made, dies with it without callbacks, and runs its callbacks as that owner's work.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/unshared.h"
#include "engine/core/work_owner.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tweens.h"
#include "tests/engine/tween/tween_fixture.h"

namespace {

using engine::Component;
using engine::Ease;
using engine::ObjectId;
using engine::SceneNode;
using engine::Tween;
using engine::Tweens;
using engine::TweenSequence;
using engine::Unshared;
using engine::Vec3;
using engine::WorkOwner;

// A component that keeps the handle of the tween it started.
class Mover : public Component {
public:
    Unshared<Tween> move;
};

class TweenOwnerTest : public fixtures::TweenFixture {
protected:
    SceneNode& node = scene.CreateNode("node");
    Mover& owner = node.AddComponent<Mover>();
    SceneNode& other = scene.CreateNode("other");
};

TEST_F(TweenOwnerTest, CopyOfAComponentMidTweenCannotReachTheOriginalsTween) {
    {
        // The owner is read when the tween is made, so the scope can close before the first frame
        // runs.
        WorkOwner::Scope scope(owner);
        owner.move = Tweens::Move(node, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    }
    Run(0.5f);
    Mover& copy = scene.Instantiate(owner);
    EXPECT_FALSE(copy.move->IsActive()) << "the copy starts with an empty handle";
    // Kill and Pause on the copy's empty handle must do nothing, so the original, now at half of
    // its 1 s, still reaches x = 4 and reports completion.
    copy.move->Kill();
    copy.move->Pause();
    EXPECT_TRUE(owner.move->IsPlaying()) << "killing through the copy leaves the original";
    Run(0.5f);
    EXPECT_EQ(node.Position(), Vec3(4, 0, 0));
    EXPECT_TRUE(owner.move->IsComplete());
    EXPECT_FALSE(copy.move->IsComplete());
}

// Each case starts its work under a new component, plays 0.5 s and destroys the component's node.
// From then on the handle must be dead and the count must stand still, even when Kill and Complete
// are called on it.
TEST_F(TweenOwnerTest, DestroyingTheOwnerMidTweenRunsNoCallback) {
    struct Case {
        const char* name;
        // Starts the owner's work, counting every callback in `calls`.
        std::function<Tween(int& calls)> start;
    };
    const Case cases[] = {
        {"move",
         [&](int& calls) {
             return Tweens::Move(node, {1, 0, 0}, 1.0f)
                 .OnUpdate([&] { ++calls; })
                 .OnComplete([&] { ++calls; })
                 .OnKill([&] { ++calls; });
         }},
        {"delayed call", [&](int& calls) { return Tweens::DelayedCall(1.0f, [&] { ++calls; }); }},
        {"sequence",
         [&](int& calls) {
             return Tweens::Sequence()
                 .Append(Tweens::Move(other, {1, 0, 0}, 1.0f).OnComplete([&] { ++calls; }))
                 .AppendCallback([&] { ++calls; })
                 .OnComplete([&] { ++calls; })
                 .OnKill([&] { ++calls; });
         }},
        {"kept at its end",
         [&](int& calls) {
             // The move ends at 0.25 s and stays active without auto-kill, so here the owner dies
             // holding a finished tween whose OnKill has not run.
             return Tweens::Move(node, {1, 0, 0}, 0.25f).SetAutoKill(false).OnKill([&] {
                 ++calls;
             });
         }},
    };
    for (const Case& c : cases) {
        SceneNode& host = scene.CreateNode("host");
        Mover& doomed = host.AddComponent<Mover>();
        int calls = 0;
        Tween tween;
        {
            WorkOwner::Scope scope(doomed);
            tween = c.start(calls);
        }
        Run(0.5f);
        // The plain move has counted its OnUpdate calls by now, so the later check compares with
        // this value and not with 0.
        const int before = calls;
        scene.DestroyImmediate(host);
        EXPECT_FALSE(tween.IsActive()) << c.name << ": no more work, at once";
        tween.Kill();
        tween.Complete();
        Run(1.5f);
        EXPECT_EQ(calls, before) << c.name;
        EXPECT_EQ(tweens.ActiveCount(), 0u) << c.name;
    }
}

// Both callbacks sit at 0.5 s on the timeline, so one frame reaches them together. The first
// destroys the owner while the sequence is being played; the second, and OnKill, must then not
// run.
TEST_F(TweenOwnerTest, OwnerDestroyedByOneCallbackStopsTheNextOfTheSameFrame) {
    int later = 0;
    {
        WorkOwner::Scope scope(owner);
        Tweens::Sequence()
            .AppendInterval(0.5f)
            .AppendCallback([&] { scene.DestroyImmediate(owner); })
            .AppendCallback([&] { ++later; })
            .OnKill([&] { ++later; });
    }
    Run(1.0f);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenOwnerTest, EveryCallbackRunsAsItsOwnersWork) {
    std::vector<std::string> wrong;
    auto expectOwner = [&](const char* callback, ObjectId expected) {
        // `callback` and `expected` are captured by value because the closure runs after this call
        // has returned. `wrong` is a local of the test, which is still running when the callbacks
        // fire.
        return [&wrong, callback, expected] {
            if (WorkOwner::Current() != expected) {
                wrong.emplace_back(callback);
            }
        };
    };
    Mover& sequenceOwner = other.AddComponent<Mover>();
    Tween kept;
    {
        WorkOwner::Scope scope(owner);
        // Without auto-kill the path is still active after its 0.5 s, which leaves OnKill to be
        // triggered by the explicit Kill below.
        kept = Tweens::Path(node, {{1, 0, 0}, {2, 0, 0}}, 0.5f)
                   .SetAutoKill(false)
                   .OnStart(expectOwner("OnStart", owner.Id()))
                   .OnUpdate(expectOwner("OnUpdate", owner.Id()))
                   .OnComplete(expectOwner("OnComplete", owner.Id()))
                   .OnKill(expectOwner("OnKill", owner.Id()))
                   .OnWaypointChange([&](int) { expectOwner("OnWaypointChange", owner.Id())(); });
        Tweens::DelayedCall(0.2f, expectOwner("delayed call", owner.Id()));
    }
    Tween placed;
    {
        WorkOwner::Scope scope(owner);  // a placed tween works for its sequence's owner
        placed = Tweens::Move(other, {1, 0, 0}, 0.2f)
                     .OnComplete(expectOwner("placed OnComplete", sequenceOwner.Id()));
    }
    {
        WorkOwner::Scope scope(sequenceOwner);
        Tweens::Sequence()
            .Append(placed)
            .AppendCallback(expectOwner("sequence callback", sequenceOwner.Id()))
            .OnComplete(expectOwner("sequence OnComplete", sequenceOwner.Id()));
    }
    {
        WorkOwner::Scope scope(sequenceOwner);  // a control call from another owner's code
        Run(1.0f);
        // OnKill is triggered while `sequenceOwner` is current, yet it must see `owner`: the owner
        // has to be switched around the callback and not taken from the caller.
        kept.Kill();
    }
    EXPECT_TRUE(wrong.empty()) << "first wrong: " << wrong.front();
}

// No scope is opened inside the callback: the second move gets its owner from the callback running
// as `owner`. The first move ends at 0.25 s, so at 0.5 s the second is about a quarter done.
TEST_F(TweenOwnerTest, WorkStartedFromACallbackBelongsToTheSameOwner) {
    Tween second;
    int secondCalls = 0;
    {
        WorkOwner::Scope scope(owner);
        Tweens::Move(node, {1, 0, 0}, 0.25f).OnComplete([&] {
            second = Tweens::Move(node, {2, 0, 0}, 1.0f).OnComplete([&] { ++secondCalls; });
        });
    }
    Run(0.5f);
    ASSERT_TRUE(second.IsPlaying());
    // Just the component is destroyed. `node`, the target of the move, lives on, so the tween can
    // end here through its owner alone.
    scene.DestroyImmediate(owner);
    EXPECT_FALSE(second.IsActive());
    Run(1.5f);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenOwnerTest, UnownedOrRelinkedTweenOutlivesItsStarter) {
    struct Case {
        const char* name;
        bool unowned;  // else linked to `keeper`
    };
    const Case cases[] = {{"unowned", true}, {"linked elsewhere", false}};
    for (const Case& c : cases) {
        SceneNode& starterNode = scene.CreateNode("starter");
        Mover& starter = starterNode.AddComponent<Mover>();
        Mover& keeper = scene.CreateNode("keeper").AddComponent<Mover>();
        const ObjectId expected = c.unowned ? ObjectId{} : keeper.Id();
        node.SetPosition({0, 0, 0});
        int completes = 0;
        // Differs from the default id expected in the unowned case, so a callback that did not run
        // is not mistaken for one that ran unowned.
        ObjectId ranAs{99, 99};
        {
            WorkOwner::Scope scope(starter);
            Tween tween = Tweens::Move(node, {1, 0, 0}, 1.0f).OnComplete([&] {
                ++completes;
                ranAs = WorkOwner::Current();
            });
            if (c.unowned) {
                tween.SetUnowned();
            } else {
                tween.SetLink(keeper);
            }
        }
        Run(0.5f);
        scene.DestroyImmediate(starterNode);
        Run(0.6f);
        EXPECT_EQ(completes, 1) << c.name;
        EXPECT_EQ(ranAs, expected) << c.name;
        EXPECT_EQ(node.Position(), Vec3(1, 0, 0)) << c.name;
    }
}

// IsComplete has to keep its answer after the tween is gone, and even after another tween has
// taken its slot. Each case acts on a 1 s move at 0.5 s, then 1 s more is played, enough for an
// untouched one to finish.
TEST_F(TweenOwnerTest, IsCompleteTellsAFinishFromAKill) {
    struct Case {
        const char* name;
        std::function<void(Tween&, SceneNode&)> act;  // at half-way
        bool complete;
        bool active;
    };
    const Case cases[] = {
        {"played to its end", [](Tween&, SceneNode&) {}, true, false},
        {"killed half-way", [](Tween& t, SceneNode&) { t.Kill(); }, false, false},
        {"Kill(true)", [](Tween& t, SceneNode&) { t.Kill(true); }, true, false},
        {"Complete()", [](Tween& t, SceneNode&) { t.Complete(); }, true, false},
        {"kept at its end", [](Tween& t, SceneNode&) { t.SetAutoKill(false); }, true, true},
        {"restarted at its end, then paused",
         [](Tween& t, SceneNode&) {
             // Auto-kill goes off first, or Complete would end the tween and leave Restart nothing
             // to rewind. Restart takes the completion back, and Pause keeps the tween from
             // finishing again in the next second.
             t.SetAutoKill(false);
             t.Complete();
             t.Restart();
             t.Pause();
         },
         false, true},
        {"its node destroyed", [&](Tween&, SceneNode& n) { scene.DestroyImmediate(n); }, false,
         false},
    };
    for (const Case& c : cases) {
        SceneNode& target = scene.CreateNode("target");
        Tween tween = Tweens::Move(target, {1, 0, 0}, 1.0f);
        Run(0.5f);
        EXPECT_FALSE(tween.IsComplete()) << c.name;
        c.act(tween, target);
        Run(1.0f);
        EXPECT_EQ(tween.IsComplete(), c.complete) << c.name;
        EXPECT_EQ(tween.IsActive(), c.active) << c.name;
        // Cases still active are ended here, which frees the slot for the loop below. Killing a
        // tween kept at its end must not turn its completion into a kill.
        tween.Kill();
        Step();
        // Later tweens in the same slot, finished or killed, do not change what it reports.
        for (const bool finish : {true, false, true}) {
            Tween later = Tweens::Move(node, {0, 0, 1}, 0.1f);
            // Unless the new tween lands in the same slot, the checks after the loop prove
            // nothing, hence the ASSERT.
            ASSERT_EQ(later.Index(), tween.Index()) << c.name;
            Step();
            if (!finish) {
                later.Kill();
            }
            Run(0.2f);
        }
        EXPECT_EQ(tween.IsComplete(), c.complete) << c.name << ", after its slot was reused";
        EXPECT_FALSE(tween.IsActive()) << c.name;
    }
}

// No WorkOwner::Scope is opened here: the tween belongs to the animation component that made it,
// so destroying the component ends it, and callbacks added from outside while it plays stay silent
// too.
TEST_F(TweenOwnerTest, AuthoredAnimationsTweenDiesSilentlyWithIt) {
    auto& animation = other.AddComponent<engine::TweenAnimation>();
    animation.SetEndValue({1, 0, 0});
    Step();
    Tween tween = animation.GetTween();
    int calls = 0;
    tween.OnKill([&] { ++calls; }).OnComplete([&] { ++calls; });
    scene.DestroyImmediate(animation);
    EXPECT_FALSE(tween.IsActive());
    Run(1.5f);
    EXPECT_EQ(calls, 0);
}

}  // namespace
