// ScriptedFinger: scripts played into an Input, frame by frame.
#include "engine/input/scripted_finger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "tests/engine/platform/log_capture.h"

namespace {

using engine::Input;
using engine::ScriptedFinger;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

// Frame times that add up exactly in float, so that expected positions are exact.
constexpr float FRAME = 1.0f / 32.0f;

// A copy of what one frame reported, kept because the touch itself changes or disappears with the
// next BeginFrame.
struct Seen {
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
};

// Feeds and begins `frames` frames; what the finger's touch reported on each frame it had one.
std::vector<Seen> Play(ScriptedFinger& finger, Input& input, int frames, float frame = FRAME) {
    std::vector<Seen> seen;
    for (int i = 0; i < frames; ++i) {
        // Feed comes before BeginFrame, so what is due on this frame is reported on this frame and
        // not one later.
        finger.Feed(input, frame);
        input.BeginFrame(frame);
        // Frames without a touch add nothing, so an index into the result is a frame number only
        // when the finger presses on the first frame.
        if (const Touch* touch = input.FindTouch(finger.FingerId())) {
            seen.push_back({touch->phase, touch->position, touch->deltaPosition});
        }
    }
    return seen;
}

TEST(ScriptedFinger, SwipeBeginsMovesWithInterpolatedPositionsAndEndsAtItsEnd) {
    struct Case {
        Vec2 from;
        Vec2 to;
        int frames;  // the swipe lasts this many frames
    };
    const Case cases[] = {
        {{100.0f, 960.0f}, {980.0f, 960.0f}, 4},
        {{980.0f, 500.0f}, {100.0f, 700.0f}, 8},
        {{540.0f, 200.0f}, {540.0f, 200.0f}, 2},  // a swipe that goes nowhere stays Stationary
    };
    for (const Case& c : cases) {
        Input input;
        ScriptedFinger finger(2);
        finger.Swipe(c.from, c.to, FRAME * static_cast<float>(c.frames));
        // The swipe takes c.frames + 1 frames, from Began to Ended. The two extra ones would catch
        // a touch that lingers or ends late.
        const std::vector<Seen> seen = Play(finger, input, c.frames + 3);
        const std::string name = "swipe over " + std::to_string(c.frames) + " frames";

        ASSERT_EQ(seen.size(), static_cast<size_t>(c.frames + 1)) << name;
        EXPECT_EQ(seen[0].phase, TouchPhase::Began) << name;
        EXPECT_EQ(seen[0].position, c.from) << name;
        const TouchPhase moving = c.from == c.to ? TouchPhase::Stationary : TouchPhase::Moved;
        for (int k = 1; k < c.frames; ++k) {
            // Frame k shows the position k frames into the swipe. In the first case, 880 px over 4
            // frames is 220 px a frame: 320, 540 and 760, with 980 left for the release.
            const float t = static_cast<float>(k) / static_cast<float>(c.frames);
            const Vec2 expected = c.from + (c.to - c.from) * t;
            EXPECT_EQ(seen[k].phase, moving) << name << ", frame " << k;
            EXPECT_NEAR(seen[k].position.x, expected.x, 1e-3f) << name << ", frame " << k;
            EXPECT_NEAR(seen[k].position.y, expected.y, 1e-3f) << name << ", frame " << k;
        }
        const Seen& last = seen.back();
        EXPECT_EQ(last.phase, TouchPhase::Ended) << name;
        // Compared exactly, unlike the positions on the way, because the release must land on the
        // given end point and not on an interpolated one.
        EXPECT_EQ(last.position, c.to) << name << ": exactly the end";
        EXPECT_TRUE(finger.IsFinished()) << name;

        // The deltas add up to the whole swipe.
        Vec2 total(0.0f);
        for (const Seen& s : seen) {
            // The Began entry adds nothing, so the sum covers the way from the start point to the
            // end, the final step of the Ended frame included.
            total += s.delta;
        }
        EXPECT_NEAR(total.x, (c.to - c.from).x, 1e-3f) << name;
        EXPECT_NEAR(total.y, (c.to - c.from).y, 1e-3f) << name;
    }
}

TEST(ScriptedFinger, TapIsBeganThenEndedAtThePoint) {
    Input input;
    ScriptedFinger finger;
    finger.Tap({300.0f, 400.0f});
    const std::vector<Seen> seen = Play(finger, input, 4);
    // Four frames are played but only two have a touch: the lift comes on the frame right after
    // the press.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen[1].phase, TouchPhase::Ended);
    EXPECT_EQ(seen[1].position, Vec2(300.0f, 400.0f));
}

TEST(ScriptedFinger, WaitsAndHoldsLandOnTheFramesTheyAreDue) {
    Input input;
    ScriptedFinger finger;
    // Frame k (from 0) delivers what is due by k frames of script time.
    finger.Wait(3 * FRAME)
        .Press({10.0f, 10.0f})
        .Wait(2 * FRAME)
        .MoveTo({50.0f, 10.0f}, 0.0f)
        .Release();
    std::vector<int> beganOn, movedOn, endedOn;
    // The press is due after 3 frames of waiting and so appears on frame 3; the jump and the
    // release are due 2 frames later, on frame 5.
    for (int frame = 0; frame < 10; ++frame) {
        finger.Feed(input, FRAME);
        input.BeginFrame(FRAME);
        if (const Touch* touch = input.FindTouch(0)) {
            if (touch->phase == TouchPhase::Began) {
                beganOn.push_back(frame);
            } else if (touch->phase == TouchPhase::Moved) {
                movedOn.push_back(frame);
            } else if (touch->phase == TouchPhase::Ended) {
                endedOn.push_back(frame);
                EXPECT_EQ(touch->position, Vec2(50.0f, 10.0f));
            }
        }
    }
    EXPECT_EQ(beganOn, std::vector<int>{3});
    // The jump and the release reach Input together: the touch ends where it jumped to.
    EXPECT_TRUE(movedOn.empty());
    EXPECT_EQ(endedOn, std::vector<int>{5});
    // Only the two waits take time, 3 + 2 frames; the press, the zero-length move and the release
    // add none.
    EXPECT_DOUBLE_EQ(finger.Duration(), 5 * FRAME);
}

TEST(ScriptedFinger, OneSecondSwipeAtSixtyHertzEndsOnItsSixtiethFrame) {
    // Sixty float frames of 1/60 s do not add up to exactly one second.
    Input input;
    ScriptedFinger finger;
    finger.Swipe({0.0f, 0.0f}, {600.0f, 0.0f}, 1.0f);
    const std::vector<Seen> seen = Play(finger, input, 70, 1.0f / 60.0f);
    // Began on frame 0, Moved on frames 1 to 59 and Ended on frame 60 make 61. If rounding in the
    // summed time pushed the end back a frame there would be 62, and the 70 frames played leave
    // room to see it.
    ASSERT_EQ(seen.size(), 61u);
    EXPECT_EQ(seen[60].phase, TouchPhase::Ended);
    for (int k = 1; k < 60; ++k) {
        EXPECT_EQ(seen[k].phase, TouchPhase::Moved) << k;
        // Each frame must advance, so a step that is skipped or delivered twice would show.
        EXPECT_GT(seen[k].position.x, seen[k - 1].position.x) << k;
    }
}

TEST(ScriptedFinger, CancelAndTwoFingers) {
    Input input;
    ScriptedFinger first(0);
    ScriptedFinger second(1);
    // The cancel is due on frame 2. The second finger waits one frame, so it begins on frame 1,
    // moves on frame 2 and ends on frame 3, which lets the two contacts overlap.
    first.Press({100.0f, 100.0f}).Wait(2 * FRAME).Cancel();
    second.Wait(FRAME).Swipe({800.0f, 100.0f}, {800.0f, 900.0f}, 2 * FRAME);
    std::vector<std::string> log;
    for (int frame = 0; frame < 5; ++frame) {
        first.Feed(input, FRAME);
        // Both scripts are fed before the one BeginFrame they share; a BeginFrame for each finger
        // would advance the touches twice per step.
        second.Feed(input, FRAME);
        input.BeginFrame(FRAME);
        std::string line;
        for (int i = 0; i < input.TouchCount(); ++i) {
            const Touch& touch = input.GetTouch(i);
            line += std::to_string(touch.fingerId) + ":" +
                    std::to_string(static_cast<int>(touch.phase)) + " ";
        }
        log.push_back(line);
    }
    // Phases by number: Began 0, Moved 1, Stationary 2, Ended 3, Canceled 4.
    const std::vector<std::string> expected = {"0:0 ", "0:2 1:0 ", "0:4 1:1 ", "1:3 ", ""};
    // The digits are the enum's underlying values, so reordering TouchPhase breaks this table even
    // if the behaviour stays the same. The last line is empty because both contacts are over.
    EXPECT_EQ(log, expected);
}

TEST(ScriptedFinger, StepsThatMakeNoSenseAreLeftOutWithAWarning) {
    platform_test::LogCapture log;
    Input input;
    ScriptedFinger finger;
    // Refused are the move and the release before any press, and the second press while the finger
    // is down. What remains is one press at (1, 1) and one release.
    finger.MoveTo({5.0f, 5.0f}, FRAME).Release().Press({1.0f, 1.0f}).Press({2.0f, 2.0f}).Release();
    // Counted before anything is played, so the warnings come while the script is being built.
    EXPECT_EQ(log.Lines().size(), 3u);
    const std::vector<Seen> seen = Play(finger, input, 3);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen[0].position, Vec2(1.0f, 1.0f));
    EXPECT_EQ(seen[1].phase, TouchPhase::Ended);
    EXPECT_DOUBLE_EQ(finger.Duration(), 0.0) << "a refused move takes no time";
}

}  // namespace
