#include <gtest/gtest.h>

#include "tests/fixtures/scene_fixture.h"

namespace {

using engine::NextFrame;
using engine::Routine;
using engine::WaitSeconds;
using engine::WaitSecondsRealtime;

// Records only its disabling, which is when its routines must stop.
class Owner : public engine::Component {
public:
    explicit Owner(std::vector<std::string>* log) : _log(log) {}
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
        return what.append("@").append(std::to_string(time.FrameCount()));
    }

    Routine Steps(std::string name, float seconds) {
        log.push_back(Stamp(name + ".begin"));
        co_await WaitSeconds{seconds};
        log.push_back(Stamp(name + ".waited"));
        co_await NextFrame{};
        log.push_back(Stamp(name + ".end"));
    }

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
    engine::RoutineHandle handle = owner.StartRoutine(Steps("r", 0.1f));
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_EQ(log, (std::vector<std::string>{"owner.OnDisable"}));
}

}  // namespace
