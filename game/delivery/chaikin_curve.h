// Chaikin corner cutting: each pass replaces every inner segment by its two quarter points, keeping
// the end points, so a route's corners round off while it still starts and ends where it did.
#pragma once

#include <vector>

#include "engine/math/types.h"

namespace game {

class ChaikinCurve {
public:
    ChaikinCurve() = delete;

    // `smoothingLevel` passes of the open-curve rule; 2^L * (n - 2) + 2 points for n >= 2.
    static std::vector<engine::Vec3> SmoothPath(const std::vector<engine::Vec3>& pathToSmooth,
                                                int smoothingLevel);
    static std::vector<engine::Vec3> SmoothOpenCurve(const std::vector<engine::Vec3>& curve);
    static std::vector<engine::Vec3> SmoothClosedCurve(const std::vector<engine::Vec3>& curve);
};

}  // namespace game
