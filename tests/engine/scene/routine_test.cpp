/*
 * Checks the coroutines that components start: when each wait resumes, what ends a routine early,
 * and what its handle reports afterwards. StartRoutine runs the body up to its first unfinished
 * wait before returning, and the later steps run inside Frame(). Tests therefore log "what@frame"
 * stamps and compare them with frame numbers worked out by hand. A routine lives no longer than
 * its owner stays active, and a caller and the child it awaits are stopped together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/fixtures/scene_fixture.h"

namespace {

using engine::NextFrame;
using engine::NextRaise;
using engine::Routine;
using engine::RoutineHandle;
using engine::WaitSeconds;
using engine::WaitSecondsRealtime;
using engine::WaitUntil;

// Records only its disabling, which is when its routines must stop.
class Owner : public engine::Component {
public:
    explicit Owner(std::vector<std::string>* log) : _log(log) {}
    // The log is not owned; it belongs to the fixture and has to outlive the component.
    std::vector<std::string>* _log;

protected:
    void OnDisable() override { _log->push_back("owner.OnDisable"); }
};

class RoutineTest : public ::testing::Test, public fixtures::SceneFixture {
protected:
    // Frames of 0.1 s make the wait arithmetic readable.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame(0.1f);
        }
    }

    // "what@frame"
    std::string Stamp(std::string what) const {
        // The frame number is read when the line is logged, so it tells when the step ran, not
        // when the routine was started; it is 0 before the first frame.
        return what.append("@").append(std::to_string(time.FrameCount()));
    }

    // The name is taken by value because the coroutine keeps its own copy of it. A reference would
    // dangle at the first resume, since the temporary string made by the caller is gone once the
    // StartRoutine statement ends.
    Routine Steps(std::string name, float seconds) {
        log.push_back(Stamp(name + ".begin"));
        co_await WaitSeconds{seconds};
        log.push_back(Stamp(name + ".waited"));
        co_await NextFrame{};
        log.push_back(Stamp(name + ".end"));
    }

    // The fixture base is constructed before this member, so the scene and log are ready when it
    // is initialised. Each test gets a fresh owner.
    engine::Component& owner = scene.CreateNode("owner").AddComponent<Owner>(&log);
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesWhenWaitsEnd) {
    Frames(1);
    engine::RoutineHandle handle = owner.StartRoutine(Steps("r", 0.3f));
    EXPECT_EQ(log, (std::vector<std::string>{"r.begin@1"}));
    Frames(5);
    // Started at 0.1 s: the 0.3 s wait ends at 0.4 s (frame 4); the frame wait resumes at frame 5.
    EXPECT_EQ(log, (std::vector<std::string>{"r.begin@1", "r.waited@4", "r.end@5"}));
    EXPECT_FALSE(scene.Routines().IsRunning(handle));
}

TEST_F(RoutineTest, ZeroWaitsNeverResumeInTheFrameTheyBegan) {
    // The lambda is kept in a local because a coroutine reads captures through the closure object,
    // which is not copied into the coroutine. Called on a temporary closure, it would resume with
    // dangling captures.
    auto routine = [this]() -> Routine {
        log.push_back(Stamp("a"));
        co_await WaitSeconds{0.0f};
        log.push_back(Stamp("b"));
    };
    Frames(1);
    owner.StartRoutine(routine());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@2"}));
}

TEST_F(RoutineTest, StoppingThroughHandleAndByDeactivation) {
    engine::RoutineHandle stopped = owner.StartRoutine(Steps("stopped", 0.1f));
    // The routine is stopped while suspended in its first wait, so neither its "waited" nor its
    // "end" line may appear.
    owner.StopRoutine(stopped);
    owner.StopRoutine(stopped);  // stopping twice, or an ended routine, does nothing
    owner.StartRoutine(Steps("deactivated", 0.1f));
    owner.Node().SetActive(false);
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"stopped.begin@0", "deactivated.begin@0",
                                             "owner.OnDisable"}));
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerFromInsideItsRoutineStopsIt) {
    auto selfDestroying = [this]() -> Routine {
        // This first wait moves the destruction into the scheduler's step, so the owner disappears
        // while its routine is the one being run.
        co_await NextFrame{};
        scene.DestroyImmediate(owner.Node());
        log.push_back("after destroy");  // the routine finishes its step, then is freed
        co_await NextFrame{};
        log.push_back("never");
    };
    owner.StartRoutine(selfDestroying());
    Frames(3);
    EXPECT_EQ(log.back(), "after destroy");
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScale) {
    // At scale 0 the scaled clock stands still and that wait never ends, while two frames of 0.1 s
    // complete the 0.2 s realtime wait in frame 2.
    time.SetTimeScale(0.0f);
    owner.StartRoutine(Steps("scaled", 0.2f));
    auto real = [this]() -> Routine {
        co_await WaitSecondsRealtime{0.2f};
        log.push_back(Stamp("real"));
    };
    owner.StartRoutine(real());
    Frames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"scaled.begin@0", "real@2"}));
}

TEST_F(RoutineTest, StartOnInactiveComponentDoesNotRun) {
    owner.Node().SetActive(false);
    // Calling Steps only creates the routine; its body first runs inside StartRoutine. As the
    // owner is inactive, not even "r.begin" is logged and the returned handle is empty.
    engine::RoutineHandle handle = owner.StartRoutine(Steps("r", 0.1f));
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_EQ(log, (std::vector<std::string>{"owner.OnDisable"}));
}

// Ticks three frames from its Start and keeps the routine's handle, as game components do.
class Ticker : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "Ticker";

    Ticker(std::vector<std::string>* log, std::string name) : _log(log), name(std::move(name)) {}

    std::vector<std::string>* _log;
    std::string name;
    RoutineHandle ticking;

protected:
    // Starting from Start rather than from outside gives a copied component a routine of its own
    // in its first frame.
    void Start() override { ticking = StartRoutine(Tick()); }

private:
    Routine Tick() {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame{};
            _log->push_back(name + ".tick");
        }
    }
};

TEST_F(RoutineTest, ACopyMadeMidRoutineSharesNoneOfTheOriginalsRoutines) {
    Ticker& original = scene.CreateNode("ticker").AddComponent<Ticker>(&log, "original");
    Frames(1);
    ASSERT_TRUE(original.IsRunning(original.ticking));

    // The copy is made while the original is suspended, and the handle inside it comes out empty,
    // so the copy cannot stop or query the original's routine.
    Ticker& copy = scene.Instantiate(original);
    copy.name = "copy";
    EXPECT_TRUE(copy.ticking.IsEmpty());
    Frames(1);  // the copy starts a routine of its own
    ASSERT_TRUE(copy.IsRunning(copy.ticking));
    copy.StopRoutine(copy.ticking);
    // A handle of another component's routine is only cleared.
    copy.StopRoutine(original.ticking);
    EXPECT_TRUE(original.ticking.IsEmpty());
    Frames(3);
    // The original starts in frame 1 and ticks in frames 2, 3 and 4. Reaching all three shows that
    // clearing its handle through the copy did not stop it.
    EXPECT_EQ(std::count(log.begin(), log.end(), "original.tick"), 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "copy.tick"), 0) << "stopped before it ticked";
}

TEST_F(RoutineTest, HandlesTellTruthfullyWhetherTheirRoutineRuns) {
    auto oneFrame = []() -> Routine { co_await NextFrame{}; };
    RoutineHandle first = owner.StartRoutine(oneFrame());
    EXPECT_TRUE(owner.IsRunning(first));
    Frames(1);
    EXPECT_FALSE(owner.IsRunning(first)) << "ended";
    EXPECT_FALSE(first.IsEmpty()) << "a handle is not emptied by its routine ending";

    RoutineHandle second = owner.StartRoutine(oneFrame());  // takes the freed slot
    EXPECT_FALSE(owner.IsRunning(first));
    owner.StopRoutine(first);
    EXPECT_TRUE(owner.IsRunning(second)) << "a stale handle stops nothing";

    // Moving hands the routine over and empties the source.
    RoutineHandle moved = std::move(second);
    EXPECT_TRUE(second.IsEmpty());
    // Copy construction and copy assignment both give an empty handle and leave the source filled,
    // so control of the routine stays with one handle. The assignment below also shows that a
    // handle is empty after being assigned a filled one.
    const RoutineHandle copied = moved;
    second = moved;
    EXPECT_TRUE(copied.IsEmpty());
    EXPECT_TRUE(second.IsEmpty());
    EXPECT_FALSE(owner.IsRunning(copied));
    EXPECT_TRUE(owner.IsRunning(moved));
    owner.StopRoutine(moved);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AHandleWhoseRoutineEndedNeverReachesTheRoutineThatReusesItsSlot) {
    // However a routine ends, its handle stays filled and its slot is freed; the scheduler's only
    // free slot then goes to the next routine started, of the same owner, so only the generation
    // tells the two apart.
    struct Case {
        const char* how;
        // The functions stay in the array for the whole test, which keeps their captures alive
        // while the routines made from them are suspended.
        std::function<Routine()> make;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"ran to its end", []() -> Routine { co_await NextFrame{}; }, [this] { Frames(1); }},
        {"stopped itself from inside",
         [this]() -> Routine {
             co_await NextFrame{};
             // The wait before this call makes it run from within a scheduler step, with the
             // routine stopping itself while it executes; the wait after it is never resumed.
             owner.StopAllRoutines();
             co_await NextFrame{};
         },
         [this] { Frames(1); }},
        {"stopped by disabling its owner", []() -> Routine { co_await NextFrame{}; },
         [this] {
             // Disabling ends the routine and enabling does not revive it. The owner must be on
             // again, or the next StartRoutine would return an empty handle.
             owner.SetEnabled(false);
             owner.SetEnabled(true);
         }},
    };
    // This routine has no end of its own, so if it is found not running, something stopped it.
    auto ticking = [this]() -> Routine {
        for (;;) {
            co_await NextFrame{};
            log.push_back("new.tick");
        }
    };
    for (const bool throughScheduler : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.how) + (throughScheduler ? ", stopped by the scheduler"
                                                                : ", stopped by the owner"));
            RoutineHandle stale = owner.StartRoutine(c.make());
            c.end();
            // Drops the "owner.OnDisable" line that the third case leaves, so that only ticks are
            // compared below.
            log.clear();
            // With nothing running, the old slot is free and the next start takes it, which is
            // what gives the stale handle a chance to be mistaken for the fresh one.
            ASSERT_EQ(scene.Routines().RunningCount(), 0u);
            ASSERT_FALSE(stale.IsEmpty());
            RoutineHandle fresh = owner.StartRoutine(ticking());
            ASSERT_TRUE(owner.IsRunning(fresh));
            EXPECT_FALSE(owner.IsRunning(stale)) << "the stale handle reports the new routine";
            if (throughScheduler) {
                scene.Routines().Stop(stale);
            } else {
                owner.StopRoutine(stale);
            }
            EXPECT_TRUE(owner.IsRunning(fresh)) << "the stale handle stopped the new routine";
            Frames(2);
            EXPECT_EQ(log, (std::vector<std::string>{"new.tick", "new.tick"}))
                << "the new routine runs once a frame";
            // Empties the scheduler again, so that the next pass also starts with nothing running.
            owner.StopRoutine(fresh);
        }
    }
}

TEST_F(RoutineTest, AnAwaitedChildRunsAtOnceAndItsCallerResumesWhenItEnds) {
    auto child = [this](std::string name, int frames) -> Routine {
        log.push_back(Stamp(name + ".begin"));
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame{};
        }
        log.push_back(Stamp(name + ".end"));
    };
    auto parent = [&]() -> Routine {
        log.push_back(Stamp("parent.begin"));
        // The child begins within the caller's own step, before StartRoutine returns. Begun in
        // frame 1 with two frame waits, it ends in frame 3, and the caller goes on in that same
        // frame.
        co_await child("child", 2);
        log.push_back(Stamp("parent.after"));
        // A child that never waits costs no frame: its begin and end and the caller's last line
        // all carry stamp 3.
        co_await child("instant", 0);
        log.push_back(Stamp("parent.end"));
    };
    Frames(1);
    owner.StartRoutine(parent());
    EXPECT_EQ(log, (std::vector<std::string>{"parent.begin@1", "child.begin@1"}));
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"parent.begin@1", "child.begin@1", "child.end@3",
                                             "parent.after@3", "instant.begin@3", "instant.end@3",
                                             "parent.end@3"}));
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StoppingTheCallerStopsTheChildItWaitsFor) {
    auto child = [this]() -> Routine {
        for (;;) {
            co_await NextFrame{};
            log.push_back("child.tick");
        }
    };
    auto parent = [&]() -> Routine {
        co_await child();
        log.push_back("parent.after");
    };
    RoutineHandle handle = owner.StartRoutine(parent());
    Frames(1);
    // The handle names only the caller, yet the stop has to reach the child that is actually
    // suspended. The single tick comes from the one frame before it; the two frames after add
    // none.
    owner.StopRoutine(handle);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"child.tick"}));
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AConditionAlreadyTrueGoesOnAtOnceOtherwiseTheFirstStepItHoldsResumes) {
    bool ready = true;
    auto waiting = [&]() -> Routine {
        co_await WaitUntil{[&] { return ready; }};
        log.push_back(Stamp("first"));
        ready = false;
        co_await WaitUntil{[&] { return ready; }};
        log.push_back(Stamp("second"));
    };
    owner.StartRoutine(waiting());
    // The condition held at once, so the body passed its first wait inside StartRoutine, before
    // any frame ran.
    EXPECT_EQ(log, (std::vector<std::string>{"first@0"}));
    Frames(2);
    // Two frames have checked the false condition without resuming; the check in frame 3 is the
    // first to find it true.
    ready = true;
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first@0", "second@3"}));

    // Checked in the routine step of the frame the wait began, too.
    ready = false;
    // The frame is run by hand in two halves, so that the routine can be started between the
    // clock's advance and the routine step. Unlike a zero-second wait, a condition may resume in
    // the very frame its wait began, here frame 4.
    time.BeginFrame(0.1f);
    owner.StartRoutine(waiting());
    ready = true;
    scene.RunRoutines();
    EXPECT_EQ(log.back(), "first@4");
}

TEST_F(RoutineTest, AnEventWaitYieldsTheFirstRaiseAfterItAndThenUnsubscribes) {
    engine::Event<int, std::string> event;
    event.SubscribeUnowned([](int, const std::string&) {});  // another listener stays
    // A raise before the wait begins is not remembered: the routine still waits after its first
    // frame.
    event.Raise(0, "before");
    auto waiting = [&]() -> Routine {
        const auto [number, text] = co_await NextRaise(event);
        log.push_back(Stamp(text + std::to_string(number)));
    };
    owner.StartRoutine(waiting());
    Frames(1);
    EXPECT_TRUE(log.empty());
    event.Raise(1, "a");
    // The second raise comes before the routine has resumed and must not replace the first one's
    // values. The routine resumes in the next frame, not inside Raise, hence "a1@2".
    event.Raise(2, "b");
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1@2"}));
    int subscribers = 0;
    event.SubscribeUnowned([&](int, const std::string&) { ++subscribers; });
    event.Raise(3, "c");
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
    EXPECT_EQ(subscribers, 1);
}

// The event is held by pointer so that it can be destroyed while the routine is still waiting on
// it.
TEST_F(RoutineTest, AnEventDestroyedBeforeItsRaiseStopsTheRoutinesWaitingOnIt) {
    auto event = std::make_unique<engine::Event<>>();
    auto child = [&]() -> Routine {
        co_await NextRaise(*event);
        log.push_back("raised");
    };
    auto parent = [&]() -> Routine {
        co_await child();
        log.push_back("parent.after");
    };
    owner.StartRoutine(parent());
    // No raise can come any more, so the waiting child is stopped, and its caller with it; neither
    // logs a line.
    event.reset();
    Frames(2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

// Every kind of wait, with what it leaves behind: its owner destroyed mid-wait must stop the
// routine and leave no subscription or condition check running on the destroyed owner.
TEST_F(RoutineTest, DestroyingTheOwnerWhileItWaitsStopsTheRoutineAndItsWait) {
    engine::Event<int> event;
    int checks = 0;
    auto forever = [&]() -> Routine {
        for (;;) {
            co_await NextFrame{};
        }
    };
    struct Case {
        const char* name;
        std::function<Routine()> wait;
    };
    // No wait here can finish by itself in the four frames of a case: they last 0.4 s against 10
    // s, the child loops forever, the condition needs more than 100 checks, and the event is not
    // raised.
    const std::vector<Case> cases = {
        {"seconds", [&]() -> Routine { co_await WaitSeconds{10.0f}; }},
        {"child", [&]() -> Routine { co_await forever(); }},
        {"condition", [&]() -> Routine { co_await WaitUntil{[&] { return ++checks > 100; }}; }},
        {"event", [&]() -> Routine { (void)co_await NextRaise(event); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneNode& node = scene.CreateNode(c.name);
        engine::Component& waiter = node.AddComponent<Owner>(&log);
        auto routine = [&]() -> Routine {
            // The wait sits one routine deeper than the one started, so stopping has to travel
            // through an awaited child in each case.
            co_await c.wait();
            log.push_back("after");
        };
        waiter.StartRoutine(routine());
        Frames(1);
        scene.Destroy(node);
        Frames(1);
        // Read after the frame that destroys the owner, since the condition may still be checked
        // during that frame; the two frames that follow must add no checks.
        const int checksAtDestruction = checks;
        Frames(2);
        EXPECT_EQ(scene.Routines().RunningCount(), 0u);
        EXPECT_EQ(checks, checksAtDestruction);
        EXPECT_FALSE(event.HasSubscribers());
        // Lines are counted instead of testing for an empty log, because the owner's own OnDisable
        // is logged too.
        EXPECT_EQ(std::count(log.begin(), log.end(), "after"), 0);
    }
}

}  // namespace
