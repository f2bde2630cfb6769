// Hit testing across canvases and siblings, pointers taken by the interface, and button clicks.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Button;
using engine::Canvas;
using engine::CanvasRenderMode;
using engine::Image;
using engine::SceneNode;
using engine::TextLabel;
using engine::UiElement;
using engine::Vec2;

// Exercises how a screen point finds an element and how a press turns into a click. `HitTest`
// answers for a single point, while `PointerDown` and `PointerUp` follow a pointer id from press
// to release. Elements are laid out by a `Step` before they are hit, and later changes to flags or
// sorting order are expected to count without another one. The canvases have no scaler here, so
// screen points and canvas units coincide. `ButtonTest` shares one button and its click counters
// among its tests.
class HitTestTest : public fixtures::UiFixture {};

TEST_F(HitTestTest, HigherSortingOrderWinsWhateverTheOrderOfCreation) {
    SceneNode& popup = MakeCanvas("popup", 5);
    SceneNode& hud = MakeCanvas("hud", 0);
    // The dialog's canvas was created first, so creation order alone would put the bar on top at
    // (150, 150), where both lie.
    Image& dialog = MakeImage(popup, "dialog", {100, 100}, {200, 200});
    Image& bar = MakeImage(hud, "bar", {0, 0}, {1080, 400});
    Step();

    EXPECT_EQ(ui.HitTest({150, 150}), &dialog);
    EXPECT_EQ(ui.HitTest({500, 150}), &bar) << "outside the dialog, the canvas below";
    EXPECT_EQ(ui.HitTest({500, 1000}), nullptr);

    hud.GetComponent<Canvas>()->SetSortingOrder(10);
    EXPECT_EQ(ui.HitTest({150, 150}), &bar) << "sorting order changes count at once";
}

TEST_F(HitTestTest, LaterSiblingsAndChildrenAreOnTop) {
    SceneNode& canvas = MakeCanvas("hud");
    Image& back = MakeImage(canvas, "back", {0, 0}, {500, 500});
    Image& front = MakeImage(canvas, "front", {100, 100}, {100, 100});
    // Lies in the back image but clear of the front one, so its hit shows the child winning over
    // its parent and nothing else.
    Image& inBack = MakeImage(back.Node(), "inBack", {300, 300}, {100, 100});
    Step();

    EXPECT_EQ(ui.HitTest({150, 150}), &front);
    EXPECT_EQ(ui.HitTest({350, 350}), &inBack) << "a child over its parent";
    EXPECT_EQ(ui.HitTest({50, 50}), &back);
}

TEST_F(HitTestTest, SkipsWhatCannotTakeHits) {
    SceneNode& canvas = MakeCanvas("hud");
    Image& back = MakeImage(canvas, "back", {0, 0}, {500, 500});
    Image& hidden = MakeImage(canvas, "hidden", {0, 0}, {100, 100});
    Image& disabled = MakeImage(canvas, "disabled", {100, 0}, {100, 100});
    Image& decoration = MakeImage(canvas, "decoration", {200, 0}, {100, 100});
    // Its raycast flag is left at the default, and the loop below expects hits to pass through it
    // to the back image.
    auto& label = MakeRect(canvas, "label", {300, 0}, {100, 100}).Node().AddComponent<TextLabel>();
    // Drawn over everything at (25, 25), but inside the hidden node.
    MakeImage(hidden.Node(), "insideHidden", {0, 0}, {50, 50});
    Step();
    // The flags change after the layout pass, so the rectangles are still in place and the hit
    // test itself has to skip these elements.
    hidden.Node().SetActive(false);
    disabled.SetEnabled(false);
    decoration.SetRaycastTarget(false);

    // One or more points for each skipped element; the first also lies in the child of the hidden
    // node, which must be skipped along with its parent.
    for (Vec2 point : {Vec2{25, 25}, Vec2{50, 50}, Vec2{150, 50}, Vec2{250, 50}, Vec2{350, 50}}) {
        EXPECT_EQ(ui.HitTest(point), &back) << point.x << ", " << point.y;
    }
    label.SetRaycastTarget(true);
    EXPECT_EQ(ui.HitTest({350, 50}), &label);

    canvas.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(ui.HitTest({25, 25}), nullptr) << "a disabled canvas";
    // Enabled again first, so that the next miss can come from the render mode alone.
    canvas.GetComponent<Canvas>()->SetEnabled(true);
    canvas.GetComponent<Canvas>()->SetRenderMode(CanvasRenderMode::WorldSpace);
    EXPECT_EQ(ui.HitTest({25, 25}), nullptr) << "world-space canvases are not hit-tested";
}

TEST_F(HitTestTest, PressOnTheInterfaceIsTakenUntilReleased) {
    SceneNode& canvas = MakeCanvas("hud");
    MakeImage(canvas, "panel", {0, 0}, {500, 500});
    Step();

    EXPECT_TRUE(ui.PointerDown(1, {100, 100}));
    EXPECT_FALSE(ui.PointerDown(2, {800, 800})) << "the 3D scene gets this one";
    EXPECT_TRUE(ui.IsPointerTaken(1));
    EXPECT_FALSE(ui.IsPointerTaken(2));
    EXPECT_TRUE(ui.PointerUp(1, {900, 900})) << "taken where it went down, wherever it ends";
    // Pointer 2 is released over the panel, but it went down outside, so the interface does not
    // claim it.
    EXPECT_FALSE(ui.PointerUp(2, {100, 100}));
    EXPECT_FALSE(ui.IsPointerTaken(1));
}

class ButtonTest : public fixtures::UiFixture {
protected:
    ButtonTest() {
        SceneNode& canvas = MakeCanvas("hud");
        Image& image = MakeImage(canvas, "buy", {100, 100}, {200, 100});
        button = &image.Node().AddComponent<Button>();
        button->OnClick.Subscribe([this] {
            ++clicks;
            // The flag starts as true, so the later check for false also proves that this handler
            // ran.
            pressedInHandler = button->IsPressed();
        });
        // Every click is announced to the whole interface first (a click sound, say).
        ui.OnButtonClicked.Subscribe([this](Button& clicked) {
            ++announced;
            // At the first announcement `announced` is 1 and `clicks` must still be 0. One wrong
            // order keeps the flag false for good. The comparison needs both counters to be reset
            // together.
            announcedFirst = announcedFirst && &clicked == button && clicks == announced - 1;
        });
        other = &MakeImage(canvas, "other", {600, 100}, {200, 100});
        Step();
    }

    static constexpr Vec2 INSIDE{150, 150};
    static constexpr Vec2 OUTSIDE{500, 900};

    Button* button = nullptr;
    Image* other = nullptr;
    int clicks = 0;
    bool pressedInHandler = true;
    int announced = 0;
    bool announcedFirst = true;
};

// One press played in a fixed order: set interactable, press, optionally disable, optionally
// cancel, release. Both optional steps fall between press and release.
struct PressCase {
    const char* name;
    Vec2 down;
    bool interactable;
    bool disableDuringPress;  // interactable turned off while held
    bool cancel;
    Vec2 up;
    int expectedClicks;
};

TEST_F(ButtonTest, ClicksOnlyOnReleaseInsideWhileInteractable) {
    // The button covers x 100..300 and y 100..200, so (290, 190) is a release far from the press
    // yet still inside. The point (650, 150) lies on the other image.
    const PressCase cases[] = {
        {"press and release inside", INSIDE, true, false, false, {290, 190}, 1},
        {"released outside", INSIDE, true, false, false, OUTSIDE, 0},
        {"released over another element", INSIDE, true, false, false, {650, 150}, 0},
        {"pressed outside, released inside", OUTSIDE, true, false, false, INSIDE, 0},
        {"not interactable", INSIDE, false, false, false, INSIDE, 0},
        {"made not interactable while held", INSIDE, true, true, false, INSIDE, 0},
        {"cancelled", INSIDE, true, false, true, INSIDE, 0},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        announced = 0;
        // Set for each row, since an earlier one may have left the button switched off.
        button->SetInteractable(c.interactable);
        ui.PointerDown(7, c.down);
        EXPECT_EQ(button->IsPressed(), c.interactable && c.down == INSIDE);
        if (c.disableDuringPress) {
            button->SetInteractable(false);
        }
        if (c.cancel) {
            ui.PointerCancel(7);
        }
        // Sent after a cancel as well: the release that follows must not click.
        ui.PointerUp(7, c.up);
        EXPECT_EQ(clicks, c.expectedClicks);
        EXPECT_EQ(announced, c.expectedClicks);
        EXPECT_FALSE(button->IsPressed());
    }
    EXPECT_FALSE(pressedInHandler) << "the press has ended when the click is raised";
    EXPECT_TRUE(announcedFirst) << "the interface hears of a click before the button's handlers";
}

TEST_F(ButtonTest, EachPointerClicksOnlyWhatItPressed) {
    ui.PointerDown(1, INSIDE);
    ui.PointerDown(2, {650, 150});
    // True although the release is over the button: pointer 2 was taken by the other image and
    // ends its own press there.
    EXPECT_TRUE(ui.PointerUp(2, INSIDE));
    EXPECT_EQ(clicks, 0) << "pointer 2 went down on another element";
    EXPECT_TRUE(button->IsPressed()) << "pointer 1 still holds it";
    ui.PointerUp(1, INSIDE);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, HitOnAChildElementPressesTheButtonAbove) {
    // A label with raycastTarget on top of the button: the hit goes to the label, the press to
    // the button it belongs to.
    auto& rect = MakeRect(button->Node(), "caption", {0, 0}, {200, 100});
    auto& caption = rect.Node().AddComponent<TextLabel>();
    caption.SetRaycastTarget(true);
    // The caption needs a layout pass before it can be hit. It covers the whole button, so
    // `INSIDE` meets it first.
    Step();
    ASSERT_EQ(ui.HitTest(INSIDE), &caption);
    ui.PointerDown(1, INSIDE);
    ui.PointerUp(1, INSIDE);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ButtonDestroyedByItsOwnClickIsSafe) {
    // Subscribed after the fixture's counting handler, and it destroys the node while the click is
    // still being raised. `button` must not be used from here on, so the checks below go through
    // `ui` and the counter.
    button->OnClick.Subscribe([this] { scene.Destroy(button->Node()); });
    ui.PointerDown(1, INSIDE);
    ui.PointerUp(1, INSIDE);
    EXPECT_EQ(clicks, 1);
    Step();
    EXPECT_EQ(ui.HitTest(INSIDE), nullptr);
    // The earlier release must also have let go of pointer 1, or the interface could still claim
    // it here.
    EXPECT_FALSE(ui.PointerDown(1, INSIDE));
}

}  // namespace
