// Gestures from touches over time: taps, the horizontal swipe value and holds, and the same
// gestures on screens of different sizes.
#include "engine/input/gesture_recognizer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/input/screen.h"

namespace {

using engine::GestureRecognizer;
using engine::Gestures;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

// At this width a full swipe value takes 1080 / 20 = 54 px in one frame, and a tap or hold may
// stray at most 1080 * 0.04 = 43.2 px. The pixel offsets in the rows below are picked around these
// two distances, so changing the width means reworking them too.
constexpr float WIDTH = 1080.0f;
constexpr float FRAME = 0.1f;  // coarse frames keep the timing rows readable

// One frame of the finger's contact. The movement since the step before is not stored here;
// Recognise derives it.
struct Step {
    TouchPhase phase;
    Vec2 at;
};

// holdSeconds is compared only when the recogniser reports a hold, so rows that expect none leave
// it at 0.
struct Expected {
    bool tapped;
    float swipe;
    bool holding;
    float holdSeconds;
};

struct Case {
    const char* name;
    std::vector<Step> steps;  // one finger, one step per frame of FRAME seconds
    Expected last;            // the gestures of the last frame
};

// Runs one finger's steps through a fresh recogniser and returns the last frame's gestures.
Gestures Recognise(const std::vector<Step>& steps) {
    GestureRecognizer recognizer;
    Vec2 previous = steps.front().at;
    for (const Step& step : steps) {
        // A press has no earlier position to move from, so its delta is zero; later steps report
        // the distance from the step before, the lift included. That is why a finger lifted 108 px
        // from its press still steers.
        const Vec2 delta = step.phase == TouchPhase::Began ? Vec2(0.0f) : step.at - previous;
        // The finger id 7 is what the table test expects back in tapFingerId and holdFingerId, so
        // the two places must agree.
        const Touch touch{7, step.phase, step.at, delta, 1};
        recognizer.Update({&touch, 1}, FRAME, WIDTH);
        previous = step.at;
    }
    // Returned by value, because the recogniser is a local that ends with this call.
    return recognizer.Current();
}

constexpr TouchPhase BEGAN = TouchPhase::Began;
constexpr TouchPhase MOVED = TouchPhase::Moved;
constexpr TouchPhase STILL = TouchPhase::Stationary;
constexpr TouchPhase ENDED = TouchPhase::Ended;
constexpr TouchPhase CANCELED = TouchPhase::Canceled;

TEST(GestureRecognizerTest, OneFingerSequences) {
    const Vec2 p{500, 900};
    // The press frame is second 0, so a row of n steps ends at (n - 1) * 0.1 s. "just in time"
    // lifts on its fourth step, at 0.3 s, and is a tap; "too slow" lifts on its fifth, at 0.4 s,
    // and is not. "held" reaches 0.5 s on its sixth step while "not yet" stops at 0.4 s. In "small
    // wobble" the lift goes from +20 back to +10 px, which gives a swipe of -10 / 54, about
    // -0.185.
    const Case cases[] = {
        // taps: lifted within 0.3 s, never 0.04 widths (43 px) from the press
        {"quick still press", {{BEGAN, p}, {ENDED, p}}, {true, 0, false, 0}},
        {"small wobble",
         {{BEGAN, p}, {MOVED, p + Vec2(20, 0)}, {ENDED, p + Vec2(10, 5)}},
         {true, -10.0f / 54.0f, false, 0}},
        {"just in time", {{BEGAN, p}, {STILL, p}, {STILL, p}, {ENDED, p}}, {true, 0, false, 0}},
        {"too slow",
         {{BEGAN, p}, {STILL, p}, {STILL, p}, {STILL, p}, {ENDED, p}},
         {false, 0, false, 0}},
        {"strayed and came back",
         {{BEGAN, p}, {MOVED, p + Vec2(0, 100)}, {ENDED, p}},
         {false, 0, false, 0}},
        {"cancelled", {{BEGAN, p}, {CANCELED, p}}, {false, 0, false, 0}},
        // swipes: 1/20 of the width (54 px) in one frame is a full value
        {"drag right", {{BEGAN, p}, {MOVED, p + Vec2(27, 0)}}, {false, 0.5f, false, 0}},
        {"drag left", {{BEGAN, p}, {MOVED, p - Vec2(27, 0)}}, {false, -0.5f, false, 0}},
        {"flick clamps", {{BEGAN, p}, {MOVED, p + Vec2(300, 0)}}, {false, 1.0f, false, 0}},
        {"vertical does not steer", {{BEGAN, p}, {MOVED, p + Vec2(0, 300)}}, {false, 0, false, 0}},
        {"only this frame's movement",
         {{BEGAN, p}, {MOVED, p + Vec2(300, 0)}, {STILL, p + Vec2(300, 0)}},
         {false, 0, false, 0}},
        {"the lift's own movement steers",
         {{BEGAN, p}, {ENDED, p + Vec2(108, 0)}},
         {false, 1.0f, false, 0}},
        // holds: down 0.5 s, never 0.04 widths from the press
        {"held",
         {{BEGAN, p}, {STILL, p}, {STILL, p}, {STILL, p}, {STILL, p}, {STILL, p}},
         {false, 0, true, 0.5f}},
        {"held a little longer, wobbling",
         {{BEGAN, p},
          {STILL, p},
          {MOVED, p + Vec2(30, 0)},
          {STILL, p + Vec2(30, 0)},
          {STILL, p + Vec2(30, 0)},
          {STILL, p + Vec2(30, 0)},
          {MOVED, p + Vec2(20, 0)}},
         {false, -10.0f / 54.0f, true, 0.6f}},
        {"not yet",
         {{BEGAN, p}, {STILL, p}, {STILL, p}, {STILL, p}, {STILL, p}},
         {false, 0, false, 0}},
        {"strayed",
         {{BEGAN, p},
          {MOVED, p + Vec2(100, 0)},
          {STILL, p + Vec2(100, 0)},
          {STILL, p + Vec2(100, 0)},
          {STILL, p + Vec2(100, 0)},
          {STILL, p + Vec2(100, 0)}},
         {false, 0, false, 0}},
        {"held, then lifted",
         {{BEGAN, p}, {STILL, p}, {STILL, p}, {STILL, p}, {STILL, p}, {STILL, p}, {ENDED, p}},
         {false, 0, false, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Gestures g = Recognise(c.steps);
        EXPECT_EQ(g.tapped, c.last.tapped);
        if (g.tapped) {
            EXPECT_EQ(g.tapFingerId, 7);
            // The tap is placed where the finger lifted, not where it pressed; "small wobble"
            // tells the two apart, since it lifts 10 px right and 5 px down from p.
            EXPECT_EQ(g.tapPosition, c.steps.back().at);
        }
        EXPECT_NEAR(g.swipe, c.last.swipe, 1e-4f);
        EXPECT_EQ(g.holding, c.last.holding);
        if (g.holding) {
            EXPECT_EQ(g.holdFingerId, 7);
            EXPECT_NEAR(g.holdSeconds, c.last.holdSeconds, 1e-4f);
            // The hold position follows the finger inside the allowed distance: the wobbling row
            // ends at p + 20 px and must report that point.
            EXPECT_EQ(g.holdPosition, c.steps.back().at);
        }
    }
}

TEST(GestureRecognizerTest, ThresholdsCanBeChanged) {
    GestureRecognizer recognizer;
    // A full value now needs 0.1 * 1080 = 108 px in a frame, so the 54 px drag below gives 0.5
    // instead of 1.
    recognizer.thresholds.fullSwipePerFrame = 0.1f;
    // One frame is now long enough for a hold, which leaves the distance as the only reason the
    // drag below is not one.
    recognizer.thresholds.holdMinSeconds = 0.1f;
    const Touch down{1, BEGAN, {500, 500}, {0, 0}, 1};
    recognizer.Update({&down, 1}, FRAME, WIDTH);
    const Touch drag{1, MOVED, {554, 500}, {54, 0}, 1};
    const Gestures& g = recognizer.Update({&drag, 1}, FRAME, WIDTH);
    EXPECT_NEAR(g.swipe, 0.5f, 1e-4f);
    // swipeDelta is the movement as a fraction of the width, 54 / 1080 = 0.05, and does not depend
    // on the full-swipe threshold.
    EXPECT_NEAR(g.swipeDelta, 0.05f, 1e-4f);
    EXPECT_FALSE(g.holding) << "54 px is farther than a hold may stray";
}

// Several fingers: the one down longest steers; taps name their finger.
TEST(GestureRecognizerTest, SeveralFingers) {
    GestureRecognizer recognizer;
    // The lambda's deduced return type is a plain value, so each result is a copy that later
    // frames cannot change.
    auto frame = [&recognizer](std::vector<Touch> touches) {
        return recognizer.Update(touches, FRAME, WIDTH);
    };
    frame({{1, BEGAN, {100, 100}, {0, 0}, 1}});
    frame({{1, STILL, {100, 100}, {0, 0}, 1}, {2, BEGAN, {800, 800}, {0, 0}, 1}});
    // Finger 2 moves twice as far and the other way, so had it steered, the value would be -1
    // instead of 27 / 54 = 0.5.
    Gestures g = frame({{1, MOVED, {127, 100}, {27, 0}, 1}, {2, MOVED, {746, 800}, {-54, 0}, 1}});
    EXPECT_NEAR(g.swipe, 0.5f, 1e-4f) << "the first finger steers";
    // Finger 1 lifts 0.3 s after its press and 27 px away, just inside both tap limits.
    g = frame({{1, ENDED, {127, 100}, {0, 0}, 1}, {2, STILL, {746, 800}, {0, 0}, 1}});
    EXPECT_TRUE(g.tapped);
    EXPECT_EQ(g.tapFingerId, 1);
    g = frame({{2, MOVED, {719, 800}, {-27, 0}, 1}});
    EXPECT_NEAR(g.swipe, -0.5f, 1e-4f) << "the second finger steers once the first is gone";
    EXPECT_FALSE(g.tapped) << "a tap is reported for one frame";

    // Fingers 3 and 4 press in the same frame, so only their order in the list says which began
    // first.
    frame({{2, STILL, {719, 800}, {0, 0}, 1},
           {3, BEGAN, {300, 300}, {0, 0}, 1},
           {4, BEGAN, {600, 300}, {0, 0}, 1}});
    g = frame({{2, STILL, {719, 800}, {0, 0}, 1},
               {3, ENDED, {300, 300}, {0, 0}, 1},
               {4, ENDED, {600, 300}, {0, 0}, 1}});
    EXPECT_TRUE(g.tapped);
    EXPECT_EQ(g.tapFingerId, 3) << "two taps in one frame: the one that began first";
}

// The same gestures, fed through Input, on a 540-wide window and a 1080-wide phone.
TEST(GestureRecognizerTest, InputReportsTheSameGesturesAtAnyResolution) {
    for (const float width : {540.0f, 1080.0f}) {
        SCOPED_TRACE(width);
        // The size has to be set before the frames run, since the gestures are measured against
        // the screen width.
        engine::Screen::SetSize(static_cast<int>(width), static_cast<int>(width * 16 / 9));
        engine::Input input;
        const Vec2 start{width * 0.5f, width * 0.5f};
        input.PointerDown(0, start);
        input.BeginFrame();
        // 0.025 of the width is 13.5 px on the window and 27 px on the phone, in both cases half
        // of the 1/20 that makes a full swipe.
        input.PointerMove(0, start + Vec2(width * 0.025f, 0));
        input.BeginFrame();
        EXPECT_NEAR(input.GetGestures().swipe, 0.5f, 1e-4f);
        EXPECT_FALSE(input.GetGestures().tapped);
        // The release is at the point the last move reached, so the lift adds no movement and the
        // swipe falls back to 0.
        input.PointerUp(0, start + Vec2(width * 0.025f, 0));
        input.BeginFrame();
        EXPECT_TRUE(input.GetGestures().tapped) << "a quarter of the tap distance away";
        EXPECT_NEAR(input.GetGestures().swipe, 0.0f, 1e-4f);
    }
    // The screen size is static state, so without this the last width would carry over into later
    // tests of the same program.
    engine::Screen::Reset();
}

}  // namespace
