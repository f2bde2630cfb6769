// Where a touch's finger is at a moment of the touch: `from` when it goes down, then in straight
// lines through the path's points to `to`, which it reaches after `seconds`. The player that
// replays touches and the recorder that decides which points a recording must keep both use it,
// so a recorded touch replays at exactly the positions it was recorded at.
#pragma once

#include <glm/vec2.hpp>

#include "app/touch_event.h"

namespace app {

class FingerPath {
public:
    // Times closer than this are the same moment: recorded times are rounded to microseconds,
    // and a frame lasts far longer.
    static constexpr double TIME_TOLERANCE = 1e-5;

    // The finger's reference position `elapsed` seconds after it went down.
    static glm::dvec2 PositionAt(const TouchEvent& touch, double elapsed);
    // `seconds` rounded to the microsecond, as touch files hold times.
    static double RoundTime(double seconds);
    // The position `elapsed` seconds into the straight stretch from `a` to `b` (PositionAt's
    // arithmetic between two points of a touch).
    static glm::dvec2 Between(const TimedPoint& a, const TimedPoint& b, double elapsed);
};

}  // namespace app
