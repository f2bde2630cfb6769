// The page's pointer events to engine events.
#include "engine/web/canvas_events.h"

#include <algorithm>

namespace engine {

// ToEngine divides by the CSS size, so the floor of one keeps a collapsed canvas from causing a
// division by zero.
void CanvasEventTranslator::SetSizes(double cssWidth, double cssHeight, int drawableWidth,
                                     int drawableHeight) {
    _cssSize = Vec2(static_cast<float>(std::max(1.0, cssWidth)),
                    static_cast<float>(std::max(1.0, cssHeight)));
    _drawableSize = Vec2(std::max(1, drawableWidth), std::max(1, drawableHeight));
}

// Scales each axis on its own, then flips y by subtracting from the drawable height. With an
// 400x800 CSS canvas and an 800x1600 drawable, (100, 200) becomes (200, 1200). Nothing is clamped:
// a drag off the canvas gives positions outside the drawable.
Vec2 CanvasEventTranslator::ToEngine(double x, double y) const {
    const Vec2 scale = _drawableSize / _cssSize;
    return Vec2(static_cast<float>(x) * scale.x, _drawableSize.y - static_cast<float>(y) * scale.y);
}

int CanvasEventTranslator::Find(long identifier) const {
    for (int i = 0; i < MAX_FINGERS; ++i) {
        // The flag must be checked too: a released slot keeps its old identifier and an unused one
        // holds 0, which could match a real finger.
        if (_fingers[i].down && _fingers[i].identifier == identifier) {
            return i + 1;
        }
    }
    return 0;
}

int CanvasEventTranslator::Release(long identifier) {
    const int id = Find(identifier);
    if (id != 0) {
        _fingers[id - 1].down = false;
    }
    return id;
}

WindowEvent CanvasEventTranslator::MouseDown(int button, double x, double y) const {
    WindowEvent out;
    if (button == MAIN_BUTTON) {
        out.kind = WindowEventKind::MouseDown;
        out.position = ToEngine(x, y);
    }
    return out;
}

WindowEvent CanvasEventTranslator::MouseMove(double x, double y) const {
    WindowEvent out;
    out.kind = WindowEventKind::MouseMove;
    out.position = ToEngine(x, y);
    return out;
}

WindowEvent CanvasEventTranslator::MouseUp(int button, double x, double y) const {
    // MouseDown does the button filtering and the position; its result for another button passes
    // through unchanged.
    WindowEvent out = MouseDown(button, x, y);
    if (out.kind == WindowEventKind::MouseDown) {
        out.kind = WindowEventKind::MouseUp;
    }
    return out;
}

WindowEvent CanvasEventTranslator::TouchStart(long identifier, double x, double y) {
    WindowEvent out;
    int id = Find(identifier);
    // A new finger takes the first free small id; beyond MAX_FINGERS it is ignored (Input keeps
    // no more touches than that either). A start of a finger already down moves it.
    const bool known = id != 0;
    // A known finger skips this loop. Otherwise the lowest free slot wins: with 1 and 2 down,
    // lifting 1 gives the next new finger id 1.
    for (int i = 0; i < MAX_FINGERS && id == 0; ++i) {
        if (!_fingers[i].down) {
            _fingers[i] = Finger{true, identifier};
            id = i + 1;
        }
    }
    if (id != 0) {
        out.kind = known ? WindowEventKind::PointerMove : WindowEventKind::PointerDown;
        out.fingerId = id;
        out.position = ToEngine(x, y);
    }
    return out;
}

WindowEvent CanvasEventTranslator::TouchMove(long identifier, double x, double y) const {
    WindowEvent out;
    if (const int id = Find(identifier); id != 0) {
        out.kind = WindowEventKind::PointerMove;
        out.fingerId = id;
        out.position = ToEngine(x, y);
    }
    return out;
}

WindowEvent CanvasEventTranslator::TouchEnd(long identifier, double x, double y) {
    WindowEvent out;
    // The slot is freed before the event is built, so a repeated end for the same identifier
    // yields no second PointerUp.
    if (const int id = Release(identifier); id != 0) {
        out.kind = WindowEventKind::PointerUp;
        out.fingerId = id;
        out.position = ToEngine(x, y);
    }
    return out;
}

WindowEvent CanvasEventTranslator::TouchCancel(long identifier) {
    WindowEvent out;
    if (const int id = Release(identifier); id != 0) {
        out.kind = WindowEventKind::PointerCancel;
        out.fingerId = id;
    }
    return out;
}

// Produces no events itself. A finger still on the screen is ignored until its next TouchStart, as
// its moves and end find no slot.
void CanvasEventTranslator::ForgetFingers() {
    _fingers.fill(Finger{});
}

}  // namespace engine
