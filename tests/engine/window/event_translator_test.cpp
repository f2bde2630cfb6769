// SDL events to engine events, and their delivery to input, screen and UI, without a window.
#include "engine/window/event_translator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window_event.h"

namespace {

using engine::EventTranslator;
using engine::Vec2;
using engine::WindowEvent;
using Kind = engine::WindowEventKind;

// The braces zero the whole SDL_Event union before the button member is filled, so fields that
// aren't set here read as zero. The default `which` stands for an ordinary mouse; passing
// SDL_TOUCH_MOUSEID instead imitates a mouse event that SDL made up from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Motion has its own union member, so the coordinates go into `event.motion`, not `event.button`.
// They are whole window units counted from the top-left corner.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// Unlike the mouse helpers, `x` and `y` are fractions of the window from 0 to 1. Fingers share
// touch device 7 unless a test passes another, which matters because a finger is told apart by its
// device together with its id.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = touch;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// SDL gives `data1` and `data2` a meaning per notice: the new width and height for a size change,
// the new position for a move. The focus, minimise and similar notices leave them at zero.
SDL_Event WindowNotice(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

// For events recognised by their type alone, such as quitting or going to the background.
SDL_Event Plain(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// One input event and what must come out of it. The zero defaults are expectations too: a pause or
// resume must carry finger 0, no position and no size. When `kind` is None the remaining fields
// aren't compared.
struct Case {
    std::string name;
    SDL_Event event;
    Kind kind;
    int fingerId = 0;
    Vec2 position{0.0f, 0.0f};
    Vec2 size{0.0f, 0.0f};
};

// The cases run in order through one translator: a window of 100 x 200 units drawn at twice the
// density (200 x 400 pixels), so positions show both the y flip and the unit-to-pixel scale.
TEST(EventTranslatorTest, TranslatesEachEventInOrder) {
    // Mouse units (x, y) from the top-left become pixel centres from the bottom-left:
    // ((x + 0.5) * 2, 400 - (y + 0.5) * 2).
    const std::vector<Case> cases = {
        {"left press", MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), Kind::MouseDown, 0, {21, 359}},
        {"mouse move", MouseMotion(0, 0), Kind::MouseMove, 0, {1, 399}},
        {"left release", MouseButton(SDL_MOUSEBUTTONUP, 99, 199), Kind::MouseUp, 0, {199, 1}},
        {"right press is not a touch", MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
         Kind::None},
        {"mouse made from a touch is dropped",
         MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), Kind::None},
        {"motion made from a touch is dropped", MouseMotion(5, 5, SDL_TOUCH_MOUSEID), Kind::None},
        // Fingers are normalised to the window: (x * 200, (1 - y) * 400) pixels.
        {"first finger down",
         Finger(SDL_FINGERDOWN, 1000, 0.25f, 0.75f),
         Kind::PointerDown,
         1,
         {50, 100}},
        {"second finger down",
         Finger(SDL_FINGERDOWN, 2000, 1.0f, 0.0f),
         Kind::PointerDown,
         2,
         {200, 400}},
        {"same SDL id on another device is another finger",
         Finger(SDL_FINGERDOWN, 1000, 0.5f, 0.5f, 8),
         Kind::PointerDown,
         3,
         {100, 200}},
        {"first finger moves",
         Finger(SDL_FINGERMOTION, 1000, 0.5f, 0.25f),
         Kind::PointerMove,
         1,
         {100, 300}},
        {"first finger up",
         Finger(SDL_FINGERUP, 1000, 0.5f, 0.25f),
         Kind::PointerUp,
         1,
         {100, 300}},
        {"a lifted finger's moves are dropped", Finger(SDL_FINGERMOTION, 1000, 0.1f, 0.1f),
         Kind::None},
        {"a new finger reuses the free id",
         Finger(SDL_FINGERDOWN, 3000, 0.0f, 1.0f),
         Kind::PointerDown,
         1,
         {0, 0}},
        {"second finger up",
         Finger(SDL_FINGERUP, 2000, 1.0f, 0.0f),
         Kind::PointerUp,
         2,
         {200, 400}},
        // The pixel ratio is kept across a resize: 300 x 150 units are 600 x 300 pixels.
        {"resize",
         WindowNotice(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 150),
         Kind::Resized,
         0,
         {0, 0},
         {600, 300}},
        {"press after the resize",
         MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0),
         Kind::MouseDown,
         0,
         {1, 299}},
        {"focus lost", WindowNotice(SDL_WINDOWEVENT_FOCUS_LOST), Kind::Paused},
        {"minimised", WindowNotice(SDL_WINDOWEVENT_MINIMIZED), Kind::Paused},
        {"hidden", WindowNotice(SDL_WINDOWEVENT_HIDDEN), Kind::Paused},
        {"sent to the background", Plain(SDL_APP_WILLENTERBACKGROUND), Kind::Paused},
        {"restored", WindowNotice(SDL_WINDOWEVENT_RESTORED), Kind::Resumed},
        {"focus gained", WindowNotice(SDL_WINDOWEVENT_FOCUS_GAINED), Kind::Resumed},
        {"shown", WindowNotice(SDL_WINDOWEVENT_SHOWN), Kind::Resumed},
        {"back in the foreground", Plain(SDL_APP_DIDENTERFOREGROUND), Kind::Resumed},
        {"moved window", WindowNotice(SDL_WINDOWEVENT_MOVED, 5, 5), Kind::None},
        {"key press", Plain(SDL_KEYDOWN), Kind::None},
        {"close button", WindowNotice(SDL_WINDOWEVENT_CLOSE), Kind::Quit},
        {"quit", Plain(SDL_QUIT), Kind::Quit},
    };
    // One translator serves the whole list because the cases build on each other's state. The new
    // finger 3000 gets id 1 only because finger 1 has lifted while 2 and 3 are still down, and the
    // press after the resize relies on the new height. Moving or removing a case can change the
    // results expected further down.
    EventTranslator translator;
    translator.SetSizes(100, 200, 200, 400);
    for (const Case& c : cases) {
        // Names the case in a failure message; without it a failed line in this loop would not
        // tell which event was at fault.
        SCOPED_TRACE(c.name);
        const WindowEvent out = translator.Translate(c.event);
        EXPECT_EQ(out.kind, c.kind);
        if (c.kind == Kind::None) {
            continue;
        }
        EXPECT_EQ(out.fingerId, c.fingerId);
        // For the first case, unit (10, 20) gives (10.5 * 2, 400 - 20.5 * 2) = (21, 359). After
        // the resize to 600 x 300 pixels, unit (0, 0) gives (1, 300 - 1) = (1, 299), which shows
        // that the flip uses the new height.
        EXPECT_FLOAT_EQ(out.position.x, c.position.x);
        EXPECT_FLOAT_EQ(out.position.y, c.position.y);
        EXPECT_FLOAT_EQ(out.size.x, c.size.x);
        EXPECT_FLOAT_EQ(out.size.y, c.size.y);
    }
}

TEST(EventTranslatorTest, FingersBeyondTheRoomAreDroppedUntilOneLifts) {
    EventTranslator translator;
    translator.SetSizes(100, 100, 100, 100);
    // Fills every place: SDL finger 100 gets id 1, 101 gets id 2, and so on. The lines below lift
    // finger 104, so they need room for at least five fingers.
    for (int i = 0; i < EventTranslator::MAX_FINGERS; ++i) {
        EXPECT_EQ(translator.Translate(Finger(SDL_FINGERDOWN, 100 + i, 0.5f, 0.5f)).fingerId,
                  i + 1);
    }
    // A finger that found no room gets no id, so its later release must also be dropped and must
    // not free a place held by another finger.
    EXPECT_EQ(translator.Translate(Finger(SDL_FINGERDOWN, 999, 0.5f, 0.5f)).kind, Kind::None);
    EXPECT_EQ(translator.Translate(Finger(SDL_FINGERUP, 999, 0.5f, 0.5f)).kind, Kind::None);
    // Finger 104 was the fifth to go down and so holds id 5. Lifting it leaves 5 as the one free
    // id, which is why 999 is now accepted and receives it.
    EXPECT_EQ(translator.Translate(Finger(SDL_FINGERUP, 104, 0.5f, 0.5f)).fingerId, 5);
    EXPECT_EQ(translator.Translate(Finger(SDL_FINGERDOWN, 999, 0.5f, 0.5f)).fingerId, 5);
}

// Passes ready-made engine events to ApplyWindowEvent, with no translator or SDL event involved.
// GoogleTest builds a new fixture for each test, so `input` and `ui` start fresh, but Screen is
// static and has to be reset on both sides of a test to keep a size or pause from leaking into the
// next.
class ApplyWindowEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::Reset();
        input.MakeCurrent();
        ui.MakeCurrent();
    }
    void TearDown() override { engine::Screen::Reset(); }

    // `position` fills both the position and the size, so the same argument is the pointer's place
    // in a pointer event and the new screen size in a Resized one.
    static WindowEvent Make(Kind kind, Vec2 position = {0, 0}, int fingerId = 0) {
        WindowEvent event;
        event.kind = kind;
        event.position = position;
        event.size = position;
        event.fingerId = fingerId;
        return event;
    }

    engine::Input input;
    engine::UiSystem ui;
};

TEST_F(ApplyWindowEventTest, PointersReachInputAsTouches) {
    EXPECT_TRUE(engine::ApplyWindowEvent(Make(Kind::MouseDown, {10, 20}), input, &ui));
    EXPECT_TRUE(engine::ApplyWindowEvent(Make(Kind::PointerDown, {30, 40}, 3), input, &ui));
    // Events applied between frames show up in the touch queries once BeginFrame has run, so each
    // group of events here is followed by one.
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, engine::Input::MOUSE_FINGER_ID);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(10, 20));
    EXPECT_EQ(input.GetTouch(1).fingerId, 3);

    // The second frame moves the mouse from x 10 to 15 and lifts finger 3. The lifted finger must
    // still be listed for this frame, with phase Ended, so that game code can see the release.
    engine::ApplyWindowEvent(Make(Kind::MouseMove, {15, 20}), input, &ui);
    engine::ApplyWindowEvent(Make(Kind::PointerUp, {30, 40}, 3), input, &ui);
    input.BeginFrame();
    // FindTouch takes a finger id, not an index: 0 is the mouse. The ASSERT ends the test before a
    // null result could be dereferenced.
    ASSERT_NE(input.FindTouch(0), nullptr);
    EXPECT_EQ(input.FindTouch(0)->phase, engine::TouchPhase::Moved);
    ASSERT_NE(input.FindTouch(3), nullptr);
    EXPECT_EQ(input.FindTouch(3)->phase, engine::TouchPhase::Ended);
}

TEST_F(ApplyWindowEventTest, ACancelledPointerIsReportedCanceledNotEnded) {
    engine::ApplyWindowEvent(Make(Kind::PointerDown, {30, 40}, 2), input, &ui);
    // Lets a frame see the press first, so that the cancel acts on a touch that is already being
    // reported.
    input.BeginFrame();
    EXPECT_TRUE(engine::ApplyWindowEvent(Make(Kind::PointerCancel, {0, 0}, 2), input, &ui));
    input.BeginFrame();
    ASSERT_NE(input.FindTouch(2), nullptr);
    EXPECT_EQ(input.FindTouch(2)->phase, engine::TouchPhase::Canceled);
    // Where it was: a cancel carries no position of its own.
    EXPECT_EQ(input.FindTouch(2)->position, Vec2(30, 40));
}

TEST_F(ApplyWindowEventTest, ResizeSetsTheScreenAndTheInterfaceSize) {
    EXPECT_TRUE(engine::ApplyWindowEvent(Make(Kind::Resized, {540, 960}), input, &ui));
    EXPECT_EQ(engine::Screen::Width(), 540);
    EXPECT_EQ(engine::Screen::Height(), 960);
    EXPECT_EQ(ui.ScreenSize(), Vec2(540, 960));
    // Without a UI system only the screen changes.
    EXPECT_TRUE(engine::ApplyWindowEvent(Make(Kind::Resized, {200, 100}), input, nullptr));
    EXPECT_EQ(engine::Screen::Width(), 200);
    // The fixture's `ui` is still the current UI system here, yet it keeps 540 x 960: the resize
    // goes through the pointer passed in, not through the current instance.
    EXPECT_EQ(ui.ScreenSize(), Vec2(540, 960));
}

TEST_F(ApplyWindowEventTest, PauseCancelsPressesAndPauseResumeAlternate) {
    std::vector<bool> notices;
    engine::Screen::OnApplicationPause.Subscribe(
        [&notices](bool paused) { notices.push_back(paused); });
    engine::ApplyWindowEvent(Make(Kind::MouseDown, {10, 20}), input, &ui);
    // The press has to be a held touch before the pause arrives, otherwise there would be nothing
    // to cancel.
    input.BeginFrame();

    // Focus lost, then minimised: one pause notice; the held press is cancelled.
    EXPECT_TRUE(engine::ApplyWindowEvent(Make(Kind::Paused), input, &ui));
    // Still returns true: a pause, even a repeated one, doesn't end the loop.
    EXPECT_TRUE(engine::ApplyWindowEvent(Make(Kind::Paused), input, &ui));
    EXPECT_TRUE(engine::Screen::IsPaused());
    input.BeginFrame();
    // The cancelled press stays listed for one frame, so code that was following it learns that it
    // ended without a normal release.
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Canceled);

    EXPECT_TRUE(engine::ApplyWindowEvent(Make(Kind::Resumed), input, &ui));
    EXPECT_FALSE(engine::Screen::IsPaused());
    // Two pauses and one resume give exactly {true, false}; a notice for each event would have
    // given {true, true, false}.
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));
}

// The return value tells the caller whether to keep running, so an event that means nothing to the
// engine must still return true.
TEST_F(ApplyWindowEventTest, OnlyQuitStopsTheLoop) {
    EXPECT_FALSE(engine::ApplyWindowEvent(Make(Kind::Quit), input, &ui));
    EXPECT_TRUE(engine::ApplyWindowEvent(Make(Kind::None), input, &ui));
}

}  // namespace
