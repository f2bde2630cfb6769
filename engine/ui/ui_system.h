// The user interface's shared state: the screen size, the canvases and text animations that are
// active, and the pointers pressed on the interface. The engine owns one system and makes it
// current; Canvas and TextAnimation components register with the current one when they are
// enabled (tests make their own system).
//
// Frame: the frame loop calls Update(time.UnscaledDeltaTime()) once per frame after LateUpdate and
// before cameras and rendering, so the rectangles the renderer reads include this frame's changes.
// Update advances the text animations, then runs the layout pass over every canvas.
//
// Pointers: the input step (first in the frame) passes touches and clicks in screen pixels (origin
// bottom-left, y up) to PointerDown / PointerUp / PointerCancel; they hit-test the rectangles of
// the last layout pass, which are what is on screen. A pointer that goes down on the interface is
// taken by it (PointerDown returns true) until it goes up or is cancelled: it must not reach the
// 3D scene.
//
// Hit order: canvases by sorting order, highest first (equal orders: the one enabled last first);
// inside a canvas, later siblings and children before earlier ones and their parents (the draw
// order, reversed). Only screen-space canvases are hit-tested. A CanvasGroup that does not block
// raycasts hides its subtree from hit tests; one that is not interactable keeps the buttons
// under it from being pressed. Steady-state frames and pointer
// calls allocate nothing.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/types.h"

namespace engine {

class Button;
class Canvas;
class SceneNode;
class TextAnimation;
class UiElement;

class UiSystem {
public:
    static constexpr Vec2 DEFAULT_SCREEN_SIZE{1080.0f, 1920.0f};

    UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    // Ends every press without clicks; stops being current.
    ~UiSystem();

    static UiSystem* Current();
    void MakeCurrent();
    // The current system; without one, null and a warning naming `who` (once per process).
    static UiSystem* CurrentOrWarn(std::string_view who);

    // Pixels. Set by the platform when the window or the screen changes.
    Vec2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(Vec2 pixels) { _screenSize = pixels; }

    // One frame: text animations advance by `unscaledDeltaTime` seconds, then the layout pass.
    void Update(float unscaledDeltaTime);
    // The layout pass alone, over every active canvas.
    void RebuildLayout();

    // The topmost active, enabled element with raycastTarget whose screen rectangle contains
    // `screenPoint` (pixels), or null.
    UiElement* HitTest(Vec2 screenPoint);

    // True when the interface takes the pointer (it went down on an element). A pointer id that
    // is still down is cancelled first.
    bool PointerDown(int pointerId, Vec2 screenPoint);
    // Ends the pointer's press: its button clicks when released over it. True when the pointer
    // had been taken by the interface.
    bool PointerUp(int pointerId, Vec2 screenPoint);
    // Ends the pointer's press without a click.
    void PointerCancel(int pointerId);
    bool IsPointerTaken(int pointerId) const;

    // Raised for every button's click, just before the button's own OnClick (a click sound, say).
    Event<Button&> OnButtonClicked;

    // The button that handles a hit on `element`: the first active, enabled Button on its node
    // or an ancestor, or null.
    static Button* ButtonFor(const UiElement& element);
    // The button is interactable and no CanvasGroup on its node or above says otherwise.
    static bool CanBePressed(const Button& button);

private:
    friend class Canvas;
    friend class TextAnimation;

    struct Press {
        int pointerId = 0;
        Ref<Button> button;  // empty when the pointer went down on no interactable button
    };

    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    void RegisterAnimation(TextAnimation& animation);
    void UnregisterAnimation(TextAnimation& animation);

    void SortCanvases();
    UiElement* HitTestNode(SceneNode& node, Vec2 screenPoint);
    Press* FindPress(int pointerId);

    Vec2 _screenSize = DEFAULT_SCREEN_SIZE;
    // Unregistered entries are emptied in place and dropped at the next Update, so that lists
    // being walked never shift.
    std::vector<Ref<Canvas>> _canvases;
    std::vector<Ref<TextAnimation>> _animations;
    std::vector<Press> _presses;
};

}  // namespace engine
