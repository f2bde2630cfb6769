// Blending between a tween's start and end values, shared by the tween kinds. Internal to
// engine/tween.
#pragma once

#include <algorithm>

#include "engine/math/types.h"

namespace engine {

// from -> to at eased progress e: exact at both ends and, for e within [0, 1], never outside the
// two values (rounding must not overshoot the end of a linear move).
inline float Mix(float from, float to, float e) {
    if (e == 1.0f) {
        return to;
    }
    const float value = from + (to - from) * e;
    if (e > 0.0f && e < 1.0f) {
        return std::clamp(value, std::min(from, to), std::max(from, to));
    }
    return value;
}

inline Vec3 Mix(Vec3 from, Vec3 to, float e) {
    return {Mix(from.x, to.x, e), Mix(from.y, to.y, e), Mix(from.z, to.z, e)};
}

inline double Mix(double from, double to, float e) {
    if (e == 1.0f) {
        return to;
    }
    const double value = from + (to - from) * static_cast<double>(e);
    if (e > 0.0f && e < 1.0f) {
        return std::clamp(value, std::min(from, to), std::max(from, to));
    }
    return value;
}

// The start and end of a tween from the value found when it starts and the value given.
template <class T>
void SetupEnds(bool isFrom, bool relative, T current, T given, T& from, T& to) {
    const T other = relative ? current + given : given;
    if (isFrom) {
        from = other;
        to = current;
    } else {
        from = current;
        to = other;
    }
}

}  // namespace engine
