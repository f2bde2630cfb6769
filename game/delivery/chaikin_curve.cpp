#include "game/delivery/chaikin_curve.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

std::vector<engine::Vec3> ChaikinCurve::SmoothPath(const std::vector<engine::Vec3>& pathToSmooth,
                                                   int smoothingLevel) {
    return {};
}
std::vector<engine::Vec3> ChaikinCurve::SmoothOpenCurve(const std::vector<engine::Vec3>& curve) {
    return {};
}
std::vector<engine::Vec3> ChaikinCurve::SmoothClosedCurve(const std::vector<engine::Vec3>& curve) {
    return {};
}

}  // namespace game
