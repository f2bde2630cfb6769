#include "engine/runtime/frame_loop.h"

#include <gtest/gtest.h>

#include "engine/runtime/engine.h"
#include "engine/tween/tweens.h"
#include "tests/fixtures/scene_fixture.h"

namespace {

using Log = std::vector<std::string>;

// Records the frame's calls, and in its first Update starts a routine, a tween and a destroy
// so that one frame shows where each of them runs.
class FrameProbe : public engine::Component {
public:
    explicit FrameProbe(Log* log) : _log(log) {}
    Log* _log;

protected:
    void FixedUpdate() override { _log->push_back("FixedUpdate"); }
    void Start() override { _log->push_back("Start"); }
    void Update() override {
        _log->push_back("Update");
        if (_log->size() > 3) {
            return;
        }
        StartRoutine(Steps());
        engine::Tweens::To([] { return 0.0f; }, [this](float) { _log->push_back("tween"); }, 1.0f,
                           1.0f);
        GetScene()->Destroy(GetScene()
                                ->CreateNode("doomed")
                                .AddComponent<fixtures::Recorder>(_log, "doomed")
                                .Node());
    }
    void LateUpdate() override { _log->push_back("LateUpdate"); }

private:
    engine::Routine Steps() {
        co_await engine::NextFrame{};
        _log->push_back("routine");
    }
};

TEST(FrameLoopTest, RunsEachStepOnceInTheDocumentedOrder) {
    Log log;
    engine::Engine engine;
    engine.GetTime().SetFixedDeltaTime(1.0f / 60.0f);  // one physics step per frame
    engine.GetScene().CreateNode("probe").AddComponent<FrameProbe>(&log);
    engine.Loop().RunFrames(2);
    // A tween made in Update already advances in that frame's tween step; a one-frame wait
    // resumes in the next frame; a destroy waits for the end of the frame.
    EXPECT_EQ(log, (Log{// frame 1: the probe has not started, so no physics step for it
                        "Start", "Update", "doomed.Awake", "doomed.OnEnable", "tween", "LateUpdate",
                        "doomed.OnDisable", "doomed.OnDestroy",
                        // frame 2
                        "FixedUpdate", "Update", "routine", "tween", "LateUpdate"}));
}

TEST(FrameLoopTest, FixedStepsFollowTheAccumulatedTime) {
    struct Counter : engine::Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    engine::Engine engine;  // 50 steps per second
    Counter& counter = engine.GetScene().CreateNode("c").AddComponent<Counter>();
    engine.Loop().RunFrames(1);  // the first-frame call
    engine.Loop().RunFrames(60);
    EXPECT_EQ(counter.steps, 50);
    engine.Loop().RunFrame(1.0f);  // a stall does not replay every step it missed
    EXPECT_EQ(counter.steps, 50 + engine::FrameLoop::MAX_FIXED_STEPS_PER_FRAME);
}

}  // namespace
