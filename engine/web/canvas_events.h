// Turns the page's pointer events into WindowEvents, as EventTranslator does for SDL's: the
// browser reports positions in CSS pixels from the canvas's top-left corner, the engine wants the
// canvas's drawable pixels (CSS size times the device pixel ratio) from its bottom-left corner.
// Touch identifiers (any number the browser picks) become small ids 1..MAX_FINGERS, so that no
// finger shares an id with the mouse (Input::MOUSE_FINGER_ID, 0). The mouse is its main button
// only. Plain C++: the browser build feeds it from emscripten's html5 callbacks, and the desktop
// tests feed it directly.
#pragma once

#include <array>

#include "engine/window/window_event.h"

namespace engine {

class CanvasEventTranslator {
public:
    static constexpr int MAX_FINGERS = 10;
    // The main mouse button, as the browser numbers MouseEvent.button.
    static constexpr int MAIN_BUTTON = 0;

    // The canvas's size on the page in CSS pixels and its drawable size in pixels. Call when the
    // page is laid out and after every resize. Sizes below one are taken as one.
    void SetSizes(double cssWidth, double cssHeight, int drawableWidth, int drawableHeight);

    // Positions are CSS pixels from the canvas's top-left corner. Events the engine does not
    // need (another mouse button, an unknown or an extra finger) give WindowEventKind::None.
    WindowEvent MouseDown(int button, double x, double y) const;
    WindowEvent MouseMove(double x, double y) const;
    WindowEvent MouseUp(int button, double x, double y) const;
    WindowEvent TouchStart(long identifier, double x, double y);
    WindowEvent TouchMove(long identifier, double x, double y) const;
    WindowEvent TouchEnd(long identifier, double x, double y);
    WindowEvent TouchCancel(long identifier);
    // Every finger is forgotten (the page went to the background: Input cancels them all).
    void ForgetFingers();

    Vec2 DrawableSize() const { return _drawableSize; }

private:
    struct Finger {
        bool down = false;
        long identifier = 0;
    };

    Vec2 ToEngine(double x, double y) const;
    // The small id of a finger that is down, or 0.
    int Find(long identifier) const;
    // Takes the finger off the table; its small id, or 0 when it was not down.
    int Release(long identifier);

    Vec2 _cssSize{1.0f, 1.0f};
    Vec2 _drawableSize{1.0f, 1.0f};
    std::array<Finger, MAX_FINGERS> _fingers{};
};

}  // namespace engine
