// Clip events: fired once in the frame that crosses them, in time order, again on each loop,
// to the receivers of the animator's own node, and safely when a handler destroys the node.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_event_receiver.h"
#include "tests/engine/animation/animator_fixture.h"

namespace {

using engine::AnimationClip;
using engine::AnimationClipEvent;
using engine::AnimationEventArgs;
using engine::Animator;
using engine::AnimatorController;
using engine::SceneNode;

// Notes "<operation>@<frame>" for each event; an optional action runs after noting.
class EventLog : public engine::Component, public engine::AnimationEventReceiver {
public:
    static constexpr std::string_view TYPE_NAME = "EventLog";

    // The list and the frame counter belong to the fixture and must outlive this component.
    // Several EventLogs may share one list, which then shows the order of delivery across them.
    EventLog(std::vector<std::string>* log, const int* frame) : _log(log), _frame(frame) {}

    // Notes the event and keeps its arguments before running the action, because the action may
    // destroy the node that owns this component. After the action only `name` is read, not a
    // member.
    bool OnAnimationEvent(std::string_view name, const AnimationEventArgs& args) override {
        _log->push_back(std::string(name) + "@" + std::to_string(*_frame));
        lastArgs = args;
        if (action) {
            action(name);
        }
        // Returning false tells the animator that this receiver does not handle the operation,
        // which is how a test gets an event that nobody handles.
        return name != "Unknown";
    }

    std::function<void(std::string_view)> action;
    AnimationEventArgs lastArgs;

private:
    std::vector<std::string>* _log;
    const int* _frame;
};

// Tests build a node with Play, advance it with Frames and compare `fired` with the expected
// notes. Play replaces `node` and `receiver` but leaves `fired` and `frame` as they are, so a test
// that plays several clips resets those itself.
class AnimationEventTest : public fixtures::AnimatorFixture {
protected:
    // A one-second clip with events (time, operation), as the only state of a new node.
    Animator& Play(std::vector<std::pair<float, std::string>> events, bool loop,
                   float length = 1.0f) {
        auto clip = std::make_shared<AnimationClip>("Clip");
        clip->SetLength(length);
        clip->SetLoop(loop);
        for (auto& [at, operation] : events) {
            clip->AddEvent(AnimationClipEvent{at, operation, {}});
        }
        auto controller = std::make_shared<AnimatorController>("events");
        controller->AddState("Main", clip);
        // This second state has no events, so after a switch to it any further note would have to
        // come from "Main".
        controller->AddState("Other", MoveClip("Other", {{0, 0}}));
        node = &scene.CreateNode("arm");
        receiver = &node->AddComponent<EventLog>(&fired, &frame);
        auto& animator = node->AddComponent<Animator>();
        animator.SetController(controller);
        return animator;
    }

    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) {
            // Counted before the step, so events of the first frame are noted as "@1".
            ++frame;
            Step(seconds);
        }
    }

    std::vector<std::string> fired;
    int frame = 0;
    // Set by the latest Play, as is `receiver`; both dangle once that node is destroyed.
    SceneNode* node = nullptr;
    EventLog* receiver = nullptr;
};

struct CrossingCase {
    const char* what;
    bool loop;
    float frameTime;
    int frames;
    std::vector<std::string> expected;
};

TEST_F(AnimationEventTest, FiresInTheFrameThatCrossesItsTime) {
    // The expected frame is the first whose end reaches the event. At 0.07 s, seven frames end at
    // 0.49 and eight at 0.56, hence "Half@8"; the second loop's event lies at 1.5, between frame
    // 21 (1.47) and frame 22 (1.54).
    const CrossingCase cases[] = {
        {"frames that add up to a hair under 0.5", false, 0.02f, 40, {"Half@25"}},
        {"frames that step over 0.5", false, 0.07f, 30, {"Half@8"}},
        {"sixtieths", false, 1.0f / 60.0f, 90, {"Half@30"}},
        {"again on each loop", true, 0.1f, 26, {"Half@5", "Half@15", "Half@25"}},
        {"looping, stepping over", true, 0.07f, 30, {"Half@8", "Half@22"}},
    };
    for (const CrossingCase& c : cases) {
        SCOPED_TRACE(c.what);
        fired.clear();
        frame = 0;
        Play({{0.5f, "Half"}}, c.loop);
        Frames(c.frames, c.frameTime);
        EXPECT_EQ(fired, c.expected);
        // Without this the animator of an earlier case would keep running and add its notes to the
        // next case's list.
        scene.DestroyImmediate(*node);
    }
}

TEST_F(AnimationEventTest, OnlyEventsInThePlayedRangeFire) {
    Animator& animator = Play({{0.0f, "Start"}, {0.5f, "Half"}}, false);
    Frames(3, 0.1f);
    animator.Play("Other");  // leaves before 0.5
    Frames(10, 0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"Start@1"})) << "an event at 0 fires on entry";

    fired.clear();
    // The clip does not loop, so with a start at 0.6 neither the event at 0 nor the one at 0.5
    // lies ahead.
    animator.Play("Main", 0.6f);  // starts after 0.5
    Frames(10, 0.1f);
    EXPECT_TRUE(fired.empty());
}

TEST_F(AnimationEventTest, SeveralCrossedInOneFrameFireInTimeOrder) {
    // Authored out of order; the last frame also wraps the loop.
    Play({{0.9f, "Late"}, {0.2f, "Early"}, {0.3f, "Middle"}}, true);
    Frames(1, 0.1f);
    // Time goes from 0.1 to 0.6, past 0.2 and 0.3 but short of 0.9.
    Frames(1, 0.5f);
    EXPECT_EQ(fired, (std::vector<std::string>{"Early@2", "Middle@2"}));
    fired.clear();
    Frames(1, 0.65f);  // 0.6 -> 1.25
    // "Late" at 0.9 belongs to the first loop and "Early" at 1.2 to the second, so the wrap puts
    // the later clip time first. "Middle" would come at 1.3.
    EXPECT_EQ(fired, (std::vector<std::string>{"Late@3", "Early@3"}));
    fired.clear();
    Frames(1, 2.0f);  // 1.25 -> 3.25: two whole loops
    // The events lie at 1.3, 1.9, 2.2, 2.3, 2.9 and 3.2: one note per crossing, even when one
    // frame crosses the same event twice.
    EXPECT_EQ(fired, (std::vector<std::string>{"Middle@4", "Late@4", "Early@4", "Middle@4",
                                               "Late@4", "Early@4"}));
}

TEST_F(AnimationEventTest, HandlerDestroyingTheNodeAtOnceIsSafe) {
    Play({{0.5f, "Break"}, {0.5f, "After"}, {0.6f, "Later"}}, false);
    // A bystander that must get none of the events; it is also the one root left at the end.
    SceneNode& other = scene.CreateNode("other");
    other.AddComponent<EventLog>(&fired, &frame);
    // Destroys the animator and the receiver while the animator is still delivering. "After" has
    // the same time as "Break", so the check is needed between events of equal time too.
    receiver->action = [this](std::string_view) { scene.DestroyImmediate(*node); };
    Frames(1, 0.7f);
    EXPECT_EQ(fired, (std::vector<std::string>{"Break@1"})) << "nothing after the node went";
    EXPECT_EQ(animators.AnimatorCount(), 0u);
    Frames(3, 0.1f);
    EXPECT_EQ(scene.RootCount(), 1u);
}

TEST_F(AnimationEventTest, HandlerChangingStateDropsTheRestOfTheFrame) {
    Animator& animator = Play({{0.2f, "Switch"}, {0.3f, "Dropped"}}, false);
    receiver->action = [&animator](std::string_view name) {
        if (name == "Switch") {
            animator.Play("Other");
        }
    };
    // One frame crosses both 0.2 and 0.3, so "Dropped" is already due when the handler leaves the
    // state.
    Frames(1, 0.5f);
    EXPECT_EQ(fired, (std::vector<std::string>{"Switch@1"}));
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Other"));
}

TEST_F(AnimationEventTest, GoesToEnabledReceiversOfTheSameNodeOnly) {
    // "Unknown" occurs twice so that the report has a chance to repeat.
    Play({{0.1f, "Show"}, {0.2f, "Unknown"}, {0.3f, "Unknown"}}, false);
    auto& second = node->AddComponent<EventLog>(&fired, &frame);
    auto& disabled = node->AddComponent<EventLog>(&fired, &frame);
    disabled.SetEnabled(false);
    SceneNode& child = scene.CreateNode("child", node);
    child.AddComponent<EventLog>(&fired, &frame);
    (void)second;
    Frames(1, 0.15f);
    // Two notes for one event: one from the receiver made by Play and one from `second`. The
    // disabled component and the child's component add none.
    EXPECT_EQ(fired, (std::vector<std::string>{"Show@1", "Show@1"}));
    Frames(1, 0.5f);
    // Both enabled receivers get "Unknown" and return false, which counts as nobody handling it.
    EXPECT_TRUE(Logged("no component of the node handles the animation event 'Unknown'"));
    size_t reports = 0;
    for (const std::string& line : logLines) {
        reports += line.find("'Unknown'") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 1u) << "reported once";
}

}  // namespace
