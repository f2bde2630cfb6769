/*
 * Flattens a line of points to the ground plane once, then finds the nearest place on it for each
 * query. The constructor fills lists that the lookup reads by one index: segment i runs from point
 * i to point i + 1, and its distance from the start is start i. The lookup changes nothing, so one
 * frame serves many queries.
 */
#include "app/road_frame.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

namespace app {

RoadFrame::RoadFrame(const std::vector<engine::Vec3>& line, engine::Vec3 lateralStep)
    : _source(line), _step(Flat(lateralStep)) {
    float along = 0.0f;
    for (const engine::Vec3& point : line) {
        const engine::Vec3 flat = Flat(point);
        if (!_line.empty()) {
            const float length = glm::length(flat - _line.back());
            // Points this close to the last kept one are dropped, so no segment has a length near
            // zero to divide by below.
            if (length < 1e-4f) {
                continue;
            }
            along += length;
        }
        _line.push_back(flat);
        _starts.push_back(along);
    }
    for (size_t i = 0; i + 1 < _line.size(); ++i) {
        const engine::Vec3 segment = _line[i + 1] - _line[i];
        const float length = glm::length(segment);
        _segments.push_back({segment / length, length, (_line[i] + _line[i + 1]) * 0.5f});
    }
}

std::optional<RoadFrame::Place> RoadFrame::Locate(engine::Vec3 point) const {
    if (_line.size() < 2) {
        return std::nullopt;
    }
    const engine::Vec3 flat = Flat(point);
    float best = std::numeric_limits<float>::max();
    Place place;
    for (size_t i = 0; i < _segments.size(); ++i) {
        const Segment& segment = _segments[i];
        // No point of a segment is nearer than its middle less half its length: one wholly
        // farther than the best so far is passed over (with room for rounding, so the nearest
        // is never skipped).
        const float reach = best * 1.001f + 0.5f * segment.length + 1e-3f;
        const engine::Vec3 fromMiddle = flat - segment.middle;
        // With best 2 and a segment of length 10, reach is 7.003, so a middle 8 away is skipped.
        if (best < std::numeric_limits<float>::max() &&
            glm::dot(fromMiddle, fromMiddle) > reach * reach) {
            continue;
        }
        const float length = segment.length;
        const engine::Vec3 direction = segment.direction;
        const float t = std::clamp(glm::dot(flat - _line[i], direction), 0.0f, length);
        const engine::Vec3 foot = _line[i] + direction * t;
        const float distance = glm::length(flat - foot);
        // On a tie the earlier segment stays, as at a bend whose corner is nearest to both.
        if (distance < best) {
            best = distance;
            // For a road along +z this is +x.
            const engine::Vec3 right = glm::cross(engine::VEC3_UP, direction);
            place = Place{_starts[i] + t, glm::dot(flat - foot, right), glm::dot(_step, right)};
        }
    }
    return place;
}

}  // namespace app
