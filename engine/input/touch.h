// One finger on the screen as the game sees it during a frame. Input builds these at the start of
// each frame from the platform's raw pointer events.
#pragma once

#include <cstdint>

#include "engine/math/types.h"

namespace engine {

enum class TouchPhase : uint8_t {
    Began,       // the finger went down since the previous frame
    Moved,       // it moved since the previous frame
    Stationary,  // it is down and did not move since the previous frame
    Ended,       // it was lifted (reported for this one frame, then the touch is gone)
    Canceled,    // the system took it away (reported for this one frame, then gone)
};

// Screen positions are in pixels with the origin at the BOTTOM-LEFT corner of the screen, +x right
// and +y up (the reference screen is portrait 1080 x 1920, so the top-right corner is
// (1080, 1920)). Windows that report top-left coordinates flip y before feeding Input.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.0f, 0.0f};
    // Pixels moved since the previous frame's report; zero on the frame the touch began.
    Vec2 deltaPosition{0.0f, 0.0f};
    // 1 for a lone press; 2, 3... when this press follows a quick tap at about the same place
    // (a double tap). Fixed when the touch begins.
    int tapCount = 1;
};

}  // namespace engine
