/*
 * Turns path points into cubic segments plus a table of arc lengths, then answers where a mover is
 * after a given distance. Build fills everything in one pass: points, then segments, then the
 * table, each from the one before. PositionAt handles the ends itself, asks FindInterval for the
 * table interval around the distance, and converts the distance to the segment's own parameter.
 * The table has one entry more than it has intervals.
 */
#include "engine/tween/tween_path.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A straight segment has constant speed, so one sample measures it exactly. For curves the table
// limit is shared out: resolution 100 over 1000 segments gives min(100, 65536 / 1000) = 65 samples
// each.
size_t TweenPath::SamplesPerSegment(PathType type, int resolution, size_t segments) {
    if (type == PathType::Linear) {
        return 1;
    }
    const auto wanted = static_cast<size_t>(std::clamp(resolution, 1, MAX_RESOLUTION));
    const size_t affordable = segments > 0 ? std::max<size_t>(MAX_SAMPLES / segments, 1) : wanted;
    return std::min(wanted, affordable);
}

void TweenPath::Build(Vec3 start, const std::vector<Vec3>& waypoints, PathType type, int resolution,
                      Vec3 offset) {
    _type = type;
    _samples = SamplesPerSegment(type, resolution, waypoints.size());
    _points.clear();
    _points.push_back(start);
    for (const Vec3& waypoint : waypoints) {
        // The offset moves the waypoints only; the start stays where the node is.
        _points.push_back(waypoint + offset);
    }
    _segments.clear();
    for (size_t s = 0; s + 1 < _points.size(); ++s) {
        const Vec3& p1 = _points[s];
        const Vec3& p2 = _points[s + 1];
        Segment segment;
        if (type == PathType::Linear) {
            segment = {p1, p2 - p1, VEC3_ZERO, VEC3_ZERO};
        } else {
            // Clamped indices repeat the end points. With just two points the curve is a straight
            // line whose speed still varies, from 0.5 times their distance at the ends to 1.25
            // times in the middle, so even this case needs the table.
            const Vec3& p0 = _points[s == 0 ? 0 : s - 1];
            const Vec3& p3 = _points[std::min(s + 2, _points.size() - 1)];
            segment = {p1, 0.5f * (p2 - p0), 0.5f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3),
                       0.5f * (3.0f * p1 - p0 - 3.0f * p2 + p3)};
        }
        _segments.push_back(segment);
    }

    _sampleDistance.clear();
    _sampleSpeed.clear();
    _pointDistance.clear();
    _sampleDistance.push_back(0.0f);
    _sampleSpeed.push_back(_segments.empty() ? 0.0f : glm::length(_segments[0].Tangent(0.0f)));
    _pointDistance.push_back(0.0f);
    const float step = 1.0f / static_cast<float>(_samples);
    // Summed in double so that rounding does not build up over thousands of small steps; only the
    // stored entries are float.
    double total = 0.0;
    for (const Segment& segment : _segments) {
        for (size_t j = 1; j <= _samples; ++j) {
            const float a = static_cast<float>(j - 1) * step;
            const float b = static_cast<float>(j) * step;
            const float speedA = glm::length(segment.Tangent(a));
            const float speedMid = glm::length(segment.Tangent(0.5f * (a + b)));
            const float speedB = glm::length(segment.Tangent(b));
            total += static_cast<double>(step) * (speedA + 4.0f * speedMid + speedB) / 6.0;
            _sampleDistance.push_back(static_cast<float>(total));
            // One speed per sample is enough at a join: neighbouring Catmull-Rom segments have the
            // same tangent there, half of p3 - p1. Linear segments can differ, but PositionAt
            // ignores speeds for them.
            _sampleSpeed.push_back(speedB);
        }
        _pointDistance.push_back(static_cast<float>(total));
    }
}

void TweenPath::Clear() {
    _points.clear();
    _segments.clear();
    _sampleDistance.clear();
    _sampleSpeed.clear();
    _pointDistance.clear();
}

// Needs at least two table entries, or the subtraction below wraps around, and a distance above 0
// and below Length(). PositionAt ensures both.
size_t TweenPath::FindInterval(float distance, size_t* cursor) const {
    const size_t last = _sampleDistance.size() - 2;
    if (cursor != nullptr) {
        // Movers go a short way per frame: look a few intervals either side of the last one.
        constexpr int NEAR = 4;
        // The cursor may come from a longer path, so it is brought into range first.
        size_t k = std::min(*cursor, last);
        if (_sampleDistance[k] <= distance) {
            // The <= steps over empty intervals, which coinciding points produce.
            for (int i = 0; i < NEAR && k < last && _sampleDistance[k + 1] <= distance; ++i) {
                ++k;
            }
            if (k == last || _sampleDistance[k + 1] > distance) {
                *cursor = k;
                return k;
            }
        } else {
            for (int i = 0; i < NEAR && k > 0 && _sampleDistance[k] > distance; ++i) {
                --k;
            }
            if (_sampleDistance[k] <= distance) {
                *cursor = k;
                return k;
            }
        }
    }
    // The first entry above the distance ends the interval. In a table 0, 1, 1, 3 a distance of 1
    // finds entry 3, so k is 2 and the empty interval is skipped.
    const auto above = std::upper_bound(_sampleDistance.begin(), _sampleDistance.end(), distance);
    const size_t k = std::min(static_cast<size_t>(above - _sampleDistance.begin()) - 1, last);
    if (cursor != nullptr) {
        *cursor = k;
    }
    return k;
}

Vec3 TweenPath::PositionAt(float distance, size_t* cursor) const {
    if (_points.empty()) {
        return VEC3_ZERO;
    }
    // Written as a negation so that NaN also ends up at the first point.
    if (!(distance > 0.0f) || _segments.empty()) {
        return _points.front();
    }
    if (distance >= Length()) {
        return _points.back();
    }
    const size_t k = FindInterval(distance, cursor);
    const float span = _sampleDistance[k + 1] - _sampleDistance[k];
    const float t = span > 0.0f ? (distance - _sampleDistance[k]) / span : 0.0f;
    // With 10 samples per segment, k = 23 is segment 2, sample 3, so u0 is 0.3.
    const Segment& segment = _segments[k / _samples];
    const float step = 1.0f / static_cast<float>(_samples);
    const float u0 = static_cast<float>(k % _samples) * step;
    if (_type == PathType::Linear) {
        return segment.At(u0 + t * step);
    }
    // u as a cubic Hermite function of the distance: the ends' slopes du/ds are 1 / speed (the
    // secant where the curve stands still).
    const float secant = span > 0.0f ? step / span : 0.0f;
    // Near zero speed 1 / speed would blow up, so the interval's average slope stands in.
    const float slope0 = _sampleSpeed[k] > 1e-6f ? 1.0f / _sampleSpeed[k] : secant;
    const float slope1 = _sampleSpeed[k + 1] > 1e-6f ? 1.0f / _sampleSpeed[k + 1] : secant;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float u = u0 + step * (3.0f * t2 - 2.0f * t3) +
                    span * (slope0 * (t3 - 2.0f * t2 + t) + slope1 * (t3 - t2));
    // The cubic can overshoot between samples; the clamp keeps u inside its interval.
    return segment.At(std::clamp(u, u0, u0 + step));
}

}  // namespace engine
