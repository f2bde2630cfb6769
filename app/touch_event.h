// One touch of a touch file (see touch_script.h): when it starts, what kind it is, and where the
// finger goes. Points are reference pixels (reference_screen.h); times are seconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace app {

enum class TouchKind : uint8_t {
    Tap,        // down and up at one point
    Hold,       // down at one point for a while
    Swipe,      // down, moved along a path, up
    TapObject,  // a tap where a scene object is on screen when the tap starts
    TapButton,  // a tap at the centre of a UI element's rectangle when the tap starts
};

// A point the finger passes, `seconds` after it went down.
struct TimedPoint {
    double seconds = 0.0;
    glm::dvec2 position{0.0};
};

struct TouchEvent {
    // Game seconds (unscaled) from the start of the run.
    double at = 0.0;
    TouchKind kind = TouchKind::Tap;
    // Where the finger goes down and where it is lifted; equal for everything but swipes.
    glm::dvec2 from{0.0};
    glm::dvec2 to{0.0};
    // How long the finger stays down; 0 lifts it on the next frame.
    double seconds = 0.0;
    // Swipes: points between `from` and `to`, in time order, strictly inside (0, seconds).
    std::vector<TimedPoint> path;
    // The finger is taken away (a cancel) instead of lifted.
    bool canceled = false;
    // TapObject and TapButton: the '/'-separated path of names of the node.
    std::string target;
    // Where the event stands in its file ("/events/3"), for messages; empty for made ones.
    std::string where;
};

}  // namespace app
