// The page's pointer events as engine events: CSS pixels from the top-left corner to drawable
// pixels from the bottom-left, browser touch identifiers to small finger ids, the main mouse
// button only.
#include "engine/web/canvas_events.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace {

using engine::CanvasEventTranslator;
using engine::Vec2;
using engine::WindowEvent;
using Kind = engine::WindowEventKind;

class CanvasEventsTest : public ::testing::Test {
protected:
    // A phone's 390 x 844 CSS pixels drawn at a pixel ratio of 2.
    void SetUp() override { translator.SetSizes(390.0, 844.0, 780, 1688); }

    CanvasEventTranslator translator;
};

TEST_F(CanvasEventsTest, PositionsAreDrawablePixelsFromTheBottomLeft) {
    const WindowEvent down = translator.TouchStart(7, 100.0, 44.0);
    EXPECT_EQ(down.kind, Kind::PointerDown);
    EXPECT_EQ(down.position, Vec2(200.0f, 1688.0f - 88.0f));
    // The corners of the canvas.
    EXPECT_EQ(translator.MouseMove(0.0, 0.0).position, Vec2(0.0f, 1688.0f));
    EXPECT_EQ(translator.MouseMove(390.0, 844.0).position, Vec2(780.0f, 0.0f));
}

TEST_F(CanvasEventsTest, AResizeChangesTheScale) {
    translator.SetSizes(540.0, 960.0, 540, 960);
    EXPECT_EQ(translator.MouseMove(270.0, 960.0).position, Vec2(270.0f, 0.0f));
    EXPECT_EQ(translator.DrawableSize(), Vec2(540.0f, 960.0f));
    // Sizes below one pixel are taken as one: nothing divides by zero.
    translator.SetSizes(0.0, -4.0, 0, 0);
    EXPECT_EQ(translator.MouseMove(1.0, 0.0).position, Vec2(1.0f, 1.0f));
}

TEST_F(CanvasEventsTest, FingersGetSmallIdsThatNeverMeetTheMouse) {
    // Browsers number touches as they like, large numbers included.
    const WindowEvent first = translator.TouchStart(123456789, 10.0, 10.0);
    const WindowEvent second = translator.TouchStart(0, 20.0, 20.0);
    EXPECT_EQ(first.fingerId, 1);
    EXPECT_EQ(second.fingerId, 2);
    EXPECT_NE(first.fingerId, engine::Input::MOUSE_FINGER_ID);

    const WindowEvent moved = translator.TouchMove(0, 25.0, 20.0);
    EXPECT_EQ(moved.kind, Kind::PointerMove);
    EXPECT_EQ(moved.fingerId, 2);
    const WindowEvent up = translator.TouchEnd(123456789, 12.0, 10.0);
    EXPECT_EQ(up.kind, Kind::PointerUp);
    EXPECT_EQ(up.fingerId, 1);
    EXPECT_EQ(up.position, Vec2(24.0f, 1688.0f - 20.0f));

    // The lifted finger's id is free again; the one still down keeps its own.
    EXPECT_EQ(translator.TouchStart(55, 1.0, 1.0).fingerId, 1);
    EXPECT_EQ(translator.TouchMove(0, 1.0, 1.0).fingerId, 2);
}

TEST_F(CanvasEventsTest, UnknownFingersAndExtraFingersAreIgnored) {
    EXPECT_EQ(translator.TouchMove(9, 1.0, 1.0).kind, Kind::None);
    EXPECT_EQ(translator.TouchEnd(9, 1.0, 1.0).kind, Kind::None);
    EXPECT_EQ(translator.TouchCancel(9).kind, Kind::None);
    for (int i = 0; i < CanvasEventTranslator::MAX_FINGERS; ++i) {
        EXPECT_EQ(translator.TouchStart(100 + i, 1.0, 1.0).fingerId, i + 1);
    }
    EXPECT_EQ(translator.TouchStart(999, 1.0, 1.0).kind, Kind::None);
    EXPECT_EQ(translator.TouchEnd(999, 1.0, 1.0).kind, Kind::None);
    // A freed id goes to the next new finger.
    EXPECT_EQ(translator.TouchEnd(104, 1.0, 1.0).fingerId, 5);
    EXPECT_EQ(translator.TouchStart(999, 1.0, 1.0).fingerId, 5);
}

TEST_F(CanvasEventsTest, ARepeatedStartOfAFingerThatIsDownMovesIt) {
    EXPECT_EQ(translator.TouchStart(3, 1.0, 1.0).kind, Kind::PointerDown);
    const WindowEvent again = translator.TouchStart(3, 2.0, 1.0);
    EXPECT_EQ(again.kind, Kind::PointerMove);
    EXPECT_EQ(again.fingerId, 1);
}

TEST_F(CanvasEventsTest, ACancelledTouchIsCancelledAndFreesItsId) {
    translator.TouchStart(3, 1.0, 1.0);
    const WindowEvent cancel = translator.TouchCancel(3);
    EXPECT_EQ(cancel.kind, Kind::PointerCancel);
    EXPECT_EQ(cancel.fingerId, 1);
    EXPECT_EQ(translator.TouchEnd(3, 1.0, 1.0).kind, Kind::None);
}

TEST_F(CanvasEventsTest, ForgottenFingersEndNothingLater) {
    translator.TouchStart(3, 1.0, 1.0);
    translator.ForgetFingers();
    EXPECT_EQ(translator.TouchEnd(3, 1.0, 1.0).kind, Kind::None);
    EXPECT_EQ(translator.TouchStart(4, 1.0, 1.0).fingerId, 1);
}

TEST_F(CanvasEventsTest, TheMouseIsItsMainButtonOnly) {
    const WindowEvent down = translator.MouseDown(CanvasEventTranslator::MAIN_BUTTON, 5.0, 5.0);
    EXPECT_EQ(down.kind, Kind::MouseDown);
    EXPECT_EQ(down.position, Vec2(10.0f, 1678.0f));
    EXPECT_EQ(translator.MouseUp(CanvasEventTranslator::MAIN_BUTTON, 6.0, 5.0).kind, Kind::MouseUp);
    // The right button (2) and the middle one (1) are not fingers.
    EXPECT_EQ(translator.MouseDown(2, 5.0, 5.0).kind, Kind::None);
    EXPECT_EQ(translator.MouseUp(1, 5.0, 5.0).kind, Kind::None);
}

}  // namespace
