/*
 * Walks a touch's points in order, remembering the last one passed, and blends in a straight line
 * between it and the next. The walk stops at the first later point, so path times must ascend.
 */
#include "app/finger_path.h"

#include <cmath>

namespace app {
namespace {

bool SameMoment(double a, double b) {
    return std::abs(a - b) <= FingerPath::TIME_TOLERANCE;
}

}  // namespace

glm::dvec2 FingerPath::Between(const TimedPoint& a, const TimedPoint& b, double elapsed) {
    const double span = b.seconds - a.seconds;
    // From 1 s to 3 s, elapsed 1.5 gives f = 0.25; a span of zero or less gives f = 1, the
    // position of b.
    const double f = span > 0.0 ? (elapsed - a.seconds) / span : 1.0;
    return a.position + (b.position - a.position) * f;
}

glm::dvec2 FingerPath::PositionAt(const TouchEvent& touch, double elapsed) {
    TimedPoint previous{0.0, touch.from};
    if (elapsed <= TIME_TOLERANCE) {
        return touch.from;
    }
    for (const TimedPoint& point : touch.path) {
        if (SameMoment(elapsed, point.seconds)) {
            return point.position;
        }
        if (elapsed < point.seconds) {
            return Between(previous, point, elapsed);
        }
        previous = point;
    }
    const TimedPoint last{touch.seconds, touch.to};
    if (elapsed >= touch.seconds - TIME_TOLERANCE) {
        return touch.to;
    }
    return Between(previous, last, elapsed);
}

double FingerPath::RoundTime(double seconds) {
    return std::round(seconds * 1e6) / 1e6;
}

}  // namespace app
