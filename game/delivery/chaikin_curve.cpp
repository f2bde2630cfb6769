/*
 * Rounds the corners of a polyline by repeated corner cutting. SmoothPath feeds the result of one
 * open-curve pass into the next, and both curve rules build their points with QuarterPoint. No
 * state is kept, and the caller's points stay unchanged.
 */
#include "game/delivery/chaikin_curve.h"

namespace game {
namespace {

// Lies a quarter of the way from near to far, so swapping the arguments gives the other cut: 0 and
// 4 yield 1, then 3.
engine::Vec3 QuarterPoint(engine::Vec3 near, engine::Vec3 far) {
    return 0.75f * near + 0.25f * far;
}

}  // namespace

std::vector<engine::Vec3> ChaikinCurve::SmoothPath(const std::vector<engine::Vec3>& pathToSmooth,
                                                   int smoothingLevel) {
    std::vector<engine::Vec3> smoothed = pathToSmooth;
    for (int pass = 0; pass < smoothingLevel; ++pass) {
        smoothed = SmoothOpenCurve(smoothed);
    }
    return smoothed;
}

std::vector<engine::Vec3> ChaikinCurve::SmoothOpenCurve(const std::vector<engine::Vec3>& curve) {
    // Fewer than two points have no segment to cut.
    if (curve.size() < 2) {
        return curve;
    }
    const size_t count = curve.size();
    std::vector<engine::Vec3> smoothed;
    // Both ends plus two points for each segment but the last: three points become 4.
    smoothed.reserve(2 * count - 2);
    smoothed.push_back(curve.front());
    // The last segment is left whole, so the line runs straight into the final point.
    for (size_t j = 0; j + 2 < count; ++j) {
        smoothed.push_back(QuarterPoint(curve[j], curve[j + 1]));
        smoothed.push_back(QuarterPoint(curve[j + 1], curve[j]));
    }
    smoothed.push_back(curve.back());
    return smoothed;
}

std::vector<engine::Vec3> ChaikinCurve::SmoothClosedCurve(const std::vector<engine::Vec3>& curve) {
    const size_t count = curve.size();
    std::vector<engine::Vec3> smoothed;
    smoothed.reserve(2 * count);
    for (size_t j = 0; j < count; ++j) {
        const engine::Vec3 from = curve[j];
        // The modulo joins the last point to the first; an empty curve never reaches it.
        const engine::Vec3 to = curve[(j + 1) % count];
        smoothed.push_back(QuarterPoint(from, to));
        smoothed.push_back(QuarterPoint(to, from));
    }
    return smoothed;
}

}  // namespace game
