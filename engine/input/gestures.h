// The gestures of one frame, as GestureRecognizer reports them (and Input::GetGestures offers).
// Positions are screen pixels (origin bottom-left, see touch.h).
#pragma once

#include "engine/math/types.h"

namespace engine {

struct Gestures {
    // A finger was lifted this frame soon after it went down, close to where it went down. With
    // several such fingers in one frame, the one that went down first.
    bool tapped = false;
    int tapFingerId = -1;
    Vec2 tapPosition{0.0f};  // where it was lifted

    // The steering finger's horizontal movement this frame in screen widths (+ right): 0.1 is a
    // tenth of the screen's width, whatever its resolution. The steering finger is the one that
    // has been down longest; 0 without one.
    float swipeDelta = 0.0f;
    // swipeDelta scaled for steering and clamped to [-1, 1]: a movement of
    // GestureRecognizer::Thresholds::fullSwipePerFrame screen widths in one frame gives 1.
    float swipe = 0.0f;

    // A finger has been down at least the hold time without straying far from where it went
    // down. With several, the one that went down first.
    bool holding = false;
    int holdFingerId = -1;
    Vec2 holdPosition{0.0f};   // where it is now
    float holdSeconds = 0.0f;  // since it went down
};

}  // namespace engine
