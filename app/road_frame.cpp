/*
 * Measures points against a route flattened to the ground plane. The constructor stores the points
 * with their running distances, and Locate projects a point on each segment and keeps the nearest.
 */
#include "app/road_frame.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

namespace app {
namespace {

engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

RoadFrame::RoadFrame(const std::vector<engine::Vec3>& line, engine::Vec3 lateralStep)
    : _step(Flat(lateralStep)) {
    float along = 0.0f;
    for (const engine::Vec3& point : line) {
        const engine::Vec3 flat = Flat(point);
        if (!_line.empty()) {
            const float length = glm::length(flat - _line.back());
            // Repeated points are dropped because Locate divides by the segment length.
            if (length < 1e-4f) {
                continue;
            }
            along += length;
        }
        _line.push_back(flat);
        _starts.push_back(along);
    }
}

std::optional<RoadFrame::Place> RoadFrame::Locate(engine::Vec3 point) const {
    if (_line.size() < 2) {
        return std::nullopt;
    }
    const engine::Vec3 flat = Flat(point);
    float best = std::numeric_limits<float>::max();
    Place place;
    for (size_t i = 0; i + 1 < _line.size(); ++i) {
        const engine::Vec3 segment = _line[i + 1] - _line[i];
        const float length = glm::length(segment);
        const engine::Vec3 direction = segment / length;
        // Clamping keeps the foot on the segment, so a point past either end of the line is
        // measured from that end.
        const float t = std::clamp(glm::dot(flat - _line[i], direction), 0.0f, length);
        const engine::Vec3 foot = _line[i] + direction * t;
        const float distance = glm::length(flat - foot);
        if (distance < best) {
            best = distance;
            // Both vectors are perpendicular and of unit length, so `right` is too. An offset step
            // of length 1 square to the road gives 1 across; with the road turned 60 degrees from
            // that it gives 0.5.
            const engine::Vec3 right = glm::cross(engine::VEC3_UP, direction);
            place = Place{_starts[i] + t, glm::dot(flat - foot, right), glm::dot(_step, right)};
        }
    }
    return place;
}

}  // namespace app
