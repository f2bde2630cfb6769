// Turns SDL events into WindowEvents: mouse and finger positions become engine pixels (origin
// bottom-left, y up, scaled from window units to the drawable's pixels), SDL's 64-bit finger ids
// become small ids, and window notices become resize, pause, resume and quit. Only SDL's event
// structures are read, so this works (and is tested) without a window or SDL_Init.
//
// The mouse is the left button only; the mouse events SDL synthesises from touches are dropped
// because the fingers themselves are reported. Fingers get ids 1..MAX_FINGERS so that they never
// share an id with the mouse (Input::MOUSE_FINGER_ID, 0).
#pragma once

#include <array>
#include <cstdint>

#include "engine/window/window_event.h"

union SDL_Event;

namespace engine {

class EventTranslator {
public:
    static constexpr int MAX_FINGERS = 10;

    // The window's size in window units (what SDL mouse positions use) and its drawable size in
    // pixels (what the engine uses); they differ on high-density displays. Call when the window
    // is made and after every resize. Sizes below one are taken as one.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // The meaning of one SDL event. A window resize also updates the window size kept here and
    // reports the drawable size expected from the current pixel ratio; the caller may replace it
    // with the drawable size it queries from the window (and should call SetSizes with it).
    WindowEvent Translate(const SDL_Event& event);

private:
    struct Finger {
        bool down = false;
        int64_t touchId = 0;
        int64_t sdlFingerId = 0;
    };

    Vec2 FromWindow(int x, int y) const;
    Vec2 FromNormalised(float x, float y) const;
    // The small id of a finger that is down, or 0 when it is not known.
    int FindFinger(int64_t touchId, int64_t sdlFingerId) const;

    Vec2 _windowSize{1.0f, 1.0f};
    Vec2 _drawableSize{1.0f, 1.0f};
    std::array<Finger, MAX_FINGERS> _fingers{};
};

}  // namespace engine
