// Input: raw pointer events between frames become one phase per finger per frame.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/platform/log_capture.h"

namespace {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

// Lets a mismatch print the phase by name instead of as a bare number. The final return covers a
// value outside the enum.
const char* Name(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

// One value for each pointer call that Feed can make on Input.
enum class Raw { Down, Move, Up, Cancel };

// For Cancel the position is ignored, because PointerCancel takes only a finger; such rows pass
// ZERO.
struct RawEvent {
    Raw kind;
    int finger;
    Vec2 at;
};

// delta is the movement since the position reported on the frame before, not since the last raw
// event. It is ZERO on the frame a finger begins.
struct Expected {
    int finger;
    TouchPhase phase;
    Vec2 at;
    Vec2 delta;
};

// The events fed before one BeginFrame, and the touches that frame must report, in order.
struct Frame {
    std::vector<RawEvent> events;
    std::vector<Expected> touches;
};

// The frames of a case run in order on one Input, so each frame's expectations depend on the
// events of the frames before it.
struct Case {
    const char* name;
    std::vector<Frame> frames;
};

// Passes one raw event on to Input. Nothing shows up as a touch until the next BeginFrame.
void Feed(Input& input, const RawEvent& event) {
    switch (event.kind) {
        case Raw::Down:
            input.PointerDown(event.finger, event.at);
            break;
        case Raw::Move:
            input.PointerMove(event.finger, event.at);
            break;
        case Raw::Up:
            input.PointerUp(event.finger, event.at);
            break;
        case Raw::Cancel:
            input.PointerCancel(event.finger);
            break;
    }
}

// Plays a case on a fresh Input, so no finger or queued event leaks from one case into the next. A
// failed ASSERT leaves only this function, and the caller's loop goes on with the next case.
void RunCase(const Case& c) {
    Input input;
    for (size_t f = 0; f < c.frames.size(); ++f) {
        const Frame& frame = c.frames[f];
        for (const RawEvent& event : frame.events) {
            Feed(input, event);
        }
        input.BeginFrame();
        // Frames are numbered from 1 in the message, touches from 0.
        const std::string where = std::string(c.name) + ", frame " + std::to_string(f + 1);
        // Checked first and fatally, because the loop below indexes touches by the expected count
        // and would otherwise ask for ones that are not there.
        ASSERT_EQ(input.TouchCount(), static_cast<int>(frame.touches.size())) << where;
        for (size_t i = 0; i < frame.touches.size(); ++i) {
            const Expected& want = frame.touches[i];
            const Touch& got = input.GetTouch(static_cast<int>(i));
            const std::string what = where + ", touch " + std::to_string(i);
            EXPECT_EQ(got.fingerId, want.finger) << what;
            EXPECT_STREQ(Name(got.phase), Name(want.phase)) << what;
            EXPECT_EQ(got.position, want.at) << what;
            EXPECT_EQ(got.deltaPosition, want.delta) << what;
            // Compares addresses: looking a finger up must lead to the very entry in the list, not
            // to a copy or to another touch of the same finger.
            EXPECT_EQ(input.FindTouch(want.finger), &got) << what;
        }
    }
}

// The points are small whole numbers, so their differences are exact in float and the deltas can
// be compared with ==. For example B - A is (60, 60), C - B is (240, 640) and D - A is (400, 800).
constexpr Vec2 A{100.0f, 200.0f};
constexpr Vec2 B{160.0f, 260.0f};
constexpr Vec2 C{400.0f, 900.0f};
constexpr Vec2 D{500.0f, 1000.0f};
constexpr Vec2 ZERO{0.0f, 0.0f};

using enum Raw;
using enum TouchPhase;

// A finger reports one phase per frame, so an event that needs a phase of its own waits for a
// later frame. With Down A, Move B, Up C before one frame, the move is folded into the press and
// the first frame says Began at B with no delta; the held-back release then says Ended at C with
// delta C - B. Four events for two quick taps therefore take four frames to play out, and a fifth
// shows the list empty.
TEST(InputPhases, SingleFingerSequences) {
    const Case cases[] = {
        {"press, hold, move, release on separate frames",
         {{{{Down, 0, A}}, {{0, Began, A, ZERO}}},
          {{}, {{0, Stationary, A, ZERO}}},
          {{{Move, 0, B}}, {{0, Moved, B, B - A}}},
          {{{Up, 0, C}}, {{0, Ended, C, C - B}}},
          {{}, {}}}},
        {"press and release between two frames: Began, then Ended the next frame",
         {{{{Down, 0, A}, {Up, 0, A}}, {{0, Began, A, ZERO}}},
          {{}, {{0, Ended, A, ZERO}}},
          {{}, {}}}},
        {"press, move, release between two frames: Began where it moved, Ended where released",
         {{{{Down, 0, A}, {Move, 0, B}, {Up, 0, C}}, {{0, Began, B, ZERO}}},
          {{}, {{0, Ended, C, C - B}}},
          {{}, {}}}},
        {"several moves in a frame add up to one Moved",
         {{{{Down, 0, A}}, {{0, Began, A, ZERO}}},
          {{{Move, 0, B}, {Move, 0, C}, {Move, 0, D}}, {{0, Moved, D, D - A}}}}},
        {"moving back to where it was is Stationary",
         {{{{Down, 0, A}}, {{0, Began, A, ZERO}}},
          {{{Move, 0, B}, {Move, 0, A}}, {{0, Stationary, A, ZERO}}},
          {{{Move, 0, A}}, {{0, Stationary, A, ZERO}}}}},
        {"cancel is reported once, at the last position",
         {{{{Down, 0, A}}, {{0, Began, A, ZERO}}},
          {{{Move, 0, B}, {Cancel, 0, ZERO}}, {{0, Canceled, B, B - A}}},
          {{}, {}}}},
        {"press and cancel between two frames: Began, then Canceled",
         {{{{Down, 0, A}, {Cancel, 0, ZERO}}, {{0, Began, A, ZERO}}},
          {{}, {{0, Canceled, A, ZERO}}},
          {{}, {}}}},
        {"release and press again between two frames: Ended, then a new Began",
         {{{{Down, 0, A}}, {{0, Began, A, ZERO}}},
          {{{Up, 0, A}, {Down, 0, C}}, {{0, Ended, A, ZERO}}},
          {{}, {{0, Began, C, ZERO}}},
          {{}, {{0, Stationary, C, ZERO}}}}},
        {"two quick taps between two frames are both reported",
         {{{{Down, 0, A}, {Up, 0, A}, {Down, 0, B}, {Up, 0, B}}, {{0, Began, A, ZERO}}},
          {{}, {{0, Ended, A, ZERO}}},
          {{}, {{0, Began, B, ZERO}}},
          {{}, {{0, Ended, B, ZERO}}},
          {{}, {}}}},
        {"moves and releases of a finger that is not down are ignored (hover)",
         {{{{Move, 0, A}, {Up, 0, B}, {Cancel, 0, ZERO}}, {}},
          {{{Down, 0, C}}, {{0, Began, C, ZERO}}}}},
        {"moves after a release in the same frame are ignored",
         {{{{Down, 0, A}}, {{0, Began, A, ZERO}}},
          {{{Up, 0, B}, {Move, 0, C}}, {{0, Ended, B, B - A}}},
          {{}, {}}}},
        {"a second press without a release is taken as a move",
         {{{{Down, 0, A}}, {{0, Began, A, ZERO}}}, {{{Down, 0, B}}, {{0, Moved, B, B - A}}}}},
    };
    platform_test::LogCapture log;  // the second press warns
    for (const Case& c : cases) {
        RunCase(c);
    }
}

// Waiting is per finger: finger 1's release is put off to the second frame while finger 2's press
// and move, queued behind it, are applied at once. The list keeps the order of pressing, so a
// finger that lifts and presses again goes to the end, as finger 0 does in the last case.
TEST(InputPhases, TwoFingersKeepTheirOwnPhasesInTheOrderTheyBegan) {
    const Case cases[] = {
        {"second finger joins, first lifts while second moves",
         {{{{Down, 3, A}}, {{3, Began, A, ZERO}}},
          {{{Down, 7, C}}, {{3, Stationary, A, ZERO}, {7, Began, C, ZERO}}},
          {{{Move, 7, D}, {Up, 3, B}}, {{3, Ended, B, B - A}, {7, Moved, D, D - C}}},
          {{}, {{7, Stationary, D, ZERO}}},
          {{{Cancel, 7, ZERO}}, {{7, Canceled, D, ZERO}}},
          {{}, {}}}},
        {"one finger's deferred release does not hold back the other finger",
         {{{{Down, 1, A}, {Up, 1, A}, {Down, 2, C}, {Move, 2, D}},
           {{1, Began, A, ZERO}, {2, Began, D, ZERO}}},
          {{{Move, 2, C}}, {{1, Ended, A, ZERO}, {2, Moved, C, C - D}}},
          {{}, {{2, Stationary, C, ZERO}}}}},
        {"the first finger lifting keeps the later one's place in the list",
         {{{{Down, 0, A}, {Down, 1, B}, {Down, 2, C}},
           {{0, Began, A, ZERO}, {1, Began, B, ZERO}, {2, Began, C, ZERO}}},
          {{{Up, 0, A}}, {{0, Ended, A, ZERO}, {1, Stationary, B, ZERO}, {2, Stationary, C, ZERO}}},
          {{{Down, 0, D}},
           {{1, Stationary, B, ZERO}, {2, Stationary, C, ZERO}, {0, Began, D, ZERO}}}}},
    };
    for (const Case& c : cases) {
        RunCase(c);
    }
}

TEST(InputPhases, MouseIsFingerZero) {
    Input input;
    input.MouseMove(A);  // hovering: no touch
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
    input.MouseDown(A);
    input.BeginFrame();
    input.MouseMove(B);
    input.BeginFrame();
    // The mouse goes through the same touch list as fingers, under its own fixed id.
    const Touch* touch = input.FindTouch(Input::MOUSE_FINGER_ID);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->phase, Moved);
    EXPECT_EQ(touch->position, B);
    input.MouseUp(B);
    input.BeginFrame();
    // An ended touch can still be looked up during the frame that reports it; the next BeginFrame
    // removes it.
    EXPECT_EQ(input.FindTouch(Input::MOUSE_FINGER_ID)->phase, Ended);
    input.BeginFrame();
    EXPECT_EQ(input.FindTouch(Input::MOUSE_FINGER_ID), nullptr);
}

TEST(InputPhases, CancelAllCancelsEveryFingerThatIsDown) {
    Input input;
    input.PointerDown(1, A);
    input.PointerDown(2, B);
    input.BeginFrame();
    input.PointerUp(1, A);
    input.BeginFrame();  // finger 1 ended this frame
    // Finger 1 is still in the list as Ended at this point, but it is no longer down, so the
    // cancel must reach finger 2 alone.
    input.CancelAll();
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 2);
    EXPECT_EQ(input.GetTouch(0).phase, Canceled);
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);

    // Presses not yet turned into touches are cancelled too (none is left stuck down), and a
    // finger released since the last frame is not cancelled.
    input.PointerDown(3, A);
    input.BeginFrame();
    // Three situations are queued at once: finger 3 was down and has a release waiting, finger 4
    // has only a press waiting, and finger 5 has both. Only finger 4 is still down after these
    // events, so it alone is cancelled.
    input.PointerUp(3, A);
    input.PointerDown(4, B);
    input.PointerDown(5, C);
    input.PointerUp(5, C);
    input.CancelAll();
    input.BeginFrame();
    EXPECT_EQ(input.FindTouch(3)->phase, Ended);
    // The cancel does not swallow the waiting press: finger 4 still shows Began here and Canceled
    // on the next frame, so code that reads the touches sees a complete pair.
    EXPECT_EQ(input.FindTouch(4)->phase, Began);
    EXPECT_EQ(input.FindTouch(5)->phase, Began);
    input.BeginFrame();
    EXPECT_EQ(input.FindTouch(3), nullptr);
    EXPECT_EQ(input.FindTouch(4)->phase, Canceled);
    // Finger 5 was already released, so its own release plays out as Ended.
    EXPECT_EQ(input.FindTouch(5)->phase, Ended);
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

// --- capacity ---

TEST(InputCapacity, FingersBeyondTheLimitAreIgnoredWithAWarning) {
    platform_test::LogCapture log;
    Input input;
    // The bound is inclusive on purpose: ids 0 to MAX_TOUCHES - 1 fill the list and the last
    // press, with id MAX_TOUCHES, is the one too many.
    for (int finger = 0; finger <= Input::MAX_TOUCHES; ++finger) {
        input.PointerDown(finger, {10.0f * static_cast<float>(finger), 0.0f});
    }
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), Input::MAX_TOUCHES);
    EXPECT_EQ(input.FindTouch(Input::MAX_TOUCHES), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    // The refused finger's id equals MAX_TOUCHES, so this text ties the test to a limit of 10 and
    // must change along with the constant.
    EXPECT_NE(log.Lines()[0].text.find("finger 10"), std::string::npos) << log.Lines()[0].text;

    // The ignored finger's later events change nothing.
    input.PointerMove(Input::MAX_TOUCHES, A);
    // As this finger never became a touch, its release must not end one of the others; the count
    // below stays at the limit.
    input.PointerUp(Input::MAX_TOUCHES, A);
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), Input::MAX_TOUCHES);
    EXPECT_EQ(input.FindTouch(Input::MAX_TOUCHES), nullptr);
}

TEST(InputCapacity, APressWaitsForRoomWhileEndedTouchesAreStillReported) {
    platform_test::LogCapture log;
    Input input;
    for (int finger = 0; finger < Input::MAX_TOUCHES; ++finger) {
        input.PointerDown(finger, A);
    }
    input.BeginFrame();
    // The release frees a place only after its Ended frame has been reported. Until then the list
    // is full, so finger 42 stays queued for one frame instead of being refused.
    input.PointerUp(4, A);
    input.PointerDown(42, C);
    input.BeginFrame();
    EXPECT_EQ(input.FindTouch(4)->phase, Ended);
    EXPECT_EQ(input.FindTouch(42), nullptr);
    input.BeginFrame();
    ASSERT_NE(input.FindTouch(42), nullptr);
    EXPECT_EQ(input.FindTouch(42)->phase, Began);
    EXPECT_EQ(input.FindTouch(4), nullptr);
    // Waiting for room is not an overflow, so nothing is logged, unlike a press that comes while
    // every place is held by a finger that is down.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(InputCapacity, ManyMovesBetweenTwoFramesAreMergedAndLoseNoRelease) {
    platform_test::LogCapture log;
    Input input;
    input.PointerDown(0, A);
    // Ten times as many moves as the queue has places. If each took a place of its own, the queue
    // would be full before the release arrived and the finger would be left down.
    for (int i = 0; i < 10 * Input::MAX_PENDING_EVENTS; ++i) {
        input.PointerMove(0, {static_cast<float>(i), 5.0f});
    }
    input.PointerUp(0, D);
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, Began);
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, Ended);
    // The release keeps its own position D, whatever the merged moves ended on.
    EXPECT_EQ(input.GetTouch(0).position, D);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(InputCapacity, EventsBeyondTheQueueAreDroppedWithOneWarning) {
    platform_test::LogCapture log;
    Input input;
    // Presses and releases cannot be merged; half of MAX_PENDING_EVENTS pairs fill the queue.
    for (int i = 0; i < Input::MAX_PENDING_EVENTS; ++i) {
        input.PointerDown(0, A);
        input.PointerUp(0, A);
    }
    input.BeginFrame();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    // What was kept plays out one phase per frame.
    int frames = 1;
    // The count starts at 1 for the BeginFrame above. The upper bound only stops the loop if a
    // touch never goes away; the check after it then fails instead of the test hanging.
    while (input.TouchCount() > 0 && frames < 4 * Input::MAX_PENDING_EVENTS) {
        input.BeginFrame();
        ++frames;
    }
    EXPECT_EQ(input.TouchCount(), 0);
    // Half of MAX_PENDING_EVENTS pairs at two frames each make MAX_PENDING_EVENTS frames, and one
    // more finds the list empty.
    EXPECT_EQ(frames, Input::MAX_PENDING_EVENTS + 1);  // Began / Ended per kept pair, then empty
}

TEST(InputCapacity, GetTouchOutOfRangeGivesAGoneTouchAndAnError) {
    platform_test::LogCapture log;
    Input input;
    // No frame has begun, so even index 0 is out of range. The caller still gets a touch it can
    // read, marked by finger -1 and a phase that says the contact is over.
    const Touch& touch = input.GetTouch(0);
    EXPECT_EQ(touch.fingerId, -1);
    EXPECT_EQ(touch.phase, Canceled);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
}

// --- tap count ---

TEST(InputTaps, QuickTapsAtOnePlaceCountUp) {
    struct Case {
        const char* name;
        Vec2 second;        // where the second press lands
        int framesBetween;  // idle frames between the first release and the second press
        int heldFrames;     // frames the first press is held before release
        int expected;       // second press's tap count
    };
    // Taken from Input so that the distances in the rows follow the constant. The diagonal row
    // offsets each axis by 0.7 * 0.9 = 0.63 of the slop, a distance of about 0.89 of it, while the
    // "too far" row is one pixel beyond it.
    const float slop = Input::TAP_SLOP_PIXELS;
    const Case cases[] = {
        {"quick, same place", A, 2, 1, 2},
        {"quick, within the slop", A + Vec2(slop * 0.7f, slop * 0.7f) * 0.9f, 2, 1, 2},
        {"quick, too far", A + Vec2(slop + 1.0f, 0.0f), 2, 1, 1},
        {"too late", A, 30, 1, 1},  // half a second at 60 Hz
        {"first press held too long to be a tap", A, 2, 40, 1},
    };
    for (const Case& c : cases) {
        Input input;
        input.PointerDown(0, A);
        input.BeginFrame();
        EXPECT_EQ(input.GetTouch(0).tapCount, 1) << c.name;
        // Starts at 1 because the BeginFrame that reported Began already counts as the first held
        // frame. With heldFrames 1 the release follows at once; with 40 the press lasts about two
        // thirds of a second at 60 Hz.
        for (int i = 1; i < c.heldFrames; ++i) {
            input.BeginFrame();
        }
        input.PointerUp(0, A);
        // This frame reports the release as Ended; the idle frames are counted after it.
        input.BeginFrame();
        for (int i = 0; i < c.framesBetween; ++i) {
            input.BeginFrame();
        }
        input.PointerDown(0, c.second);
        input.BeginFrame();
        ASSERT_EQ(input.TouchCount(), 1) << c.name;
        EXPECT_EQ(input.GetTouch(0).tapCount, c.expected) << c.name;
    }
}

TEST(InputTaps, ATripleTapCountsThree) {
    Input input;
    for (int tap = 1; tap <= 3; ++tap) {
        input.PointerDown(0, A);
        // Press and release arrive together, so this frame shows Began, which already carries the
        // new tap count.
        input.PointerUp(0, A);
        input.BeginFrame();
        EXPECT_EQ(input.GetTouch(0).tapCount, tap);
        // Lets the held-back release through as Ended. Without it the next round's BeginFrame
        // would report that Ended instead of the new press.
        input.BeginFrame();
    }
}

TEST(InputTaps, ADragIsNotATap) {
    Input input;
    input.PointerDown(0, A);
    input.BeginFrame();
    // No move is sent first: the release's own position, three slops away, is enough to make this
    // a drag.
    input.PointerUp(0, A + Vec2(0.0f, Input::TAP_SLOP_PIXELS * 3.0f));
    input.BeginFrame();
    // The second press lands exactly where the first one did and soon after, so only the drag
    // explains why the count starts again at 1.
    input.PointerDown(0, A);
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).tapCount, 1);
}

// --- current ---

TEST(InputCurrent, DestroyingTheCurrentInputClearsIt) {
    Input other;
    {
        // The inner scope ends this Input's life before the next check, which would otherwise find
        // a pointer to a destroyed object.
        Input input;
        input.MakeCurrent();
        EXPECT_EQ(Input::Current(), &input);
    }
    EXPECT_EQ(Input::Current(), nullptr);
    other.MakeCurrent();
    { Input notCurrent; }
    // Destroying an Input that is not the current one must leave the current pointer alone.
    EXPECT_EQ(Input::Current(), &other);
}

}  // namespace
