// The geometry of a path tween: the path points, a table of arc lengths, and positions along the
// path by distance travelled, so that a mover keeps a constant speed along a curve. Distances are
// in world units from the first point.
//
// Catmull-Rom segments are cubic polynomials. The table holds, for `resolution` samples per
// segment, the arc length so far (integrated with Simpson's rule) and the speed of the curve's
// own parameter there; between two samples the parameter is a cubic Hermite interpolation of the
// arc length, so a position costs one table search and two cubic evaluations, with no iteration.
// Built once when a path tween starts; Build reuses the storage of a previous path, so a pooled
// tween that is made again does not allocate.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/types.h"
#include "engine/tween/tween_options.h"

namespace engine {

class TweenPath {
public:
    // Samples per Catmull-Rom segment, at most. Simpson's rule over 10 is already within about
    // 2e-5 of the true length on sharp corners: more only costs memory and build time.
    static constexpr int MAX_RESOLUTION = 100;
    // Samples in a whole table, at most: a path with many segments gets fewer per segment, down
    // to one (so a path of more segments than this has one sample each).
    static constexpr size_t MAX_SAMPLES = size_t{1} << 16;

    // The path [start, waypoints[0] + offset, waypoints[1] + offset, ...]. Catmull-Rom curves
    // repeat the end points as their outer control points. `resolution` is the number of samples
    // per segment in the arc-length table, brought into [1, MAX_RESOLUTION] and lowered further
    // to keep the table within MAX_SAMPLES (straight segments need only one).
    void Build(Vec3 start, const std::vector<Vec3>& waypoints, PathType type, int resolution,
               Vec3 offset = VEC3_ZERO);
    void Clear();

    float Length() const { return _sampleDistance.empty() ? 0.0f : _sampleDistance.back(); }
    int PointCount() const { return static_cast<int>(_points.size()); }
    Vec3 Point(int index) const { return _points[static_cast<size_t>(index)]; }
    // Arc length from the first point to each path point, ascending.
    const std::vector<float>& PointDistances() const { return _pointDistance; }

    // The position `distance` along the path; the first or last point beyond the ends. A mover
    // that asks again and again for nearby distances passes the same `cursor` each time (start
    // it at 0): the table search then starts where the last one ended.
    Vec3 PositionAt(float distance, size_t* cursor = nullptr) const;

    // The samples per segment a table for `segments` segments of `type` gets for `resolution`.
    static size_t SamplesPerSegment(PathType type, int resolution, size_t segments);

private:
    // The sample interval [k, k + 1] that holds `distance` (never an empty one).
    size_t FindInterval(float distance, size_t* cursor) const;

    // Segment s runs from point s to point s + 1: P(u) = c0 + c1 u + c2 u^2 + c3 u^3, u in [0, 1].
    struct Segment {
        Vec3 c0, c1, c2, c3;
        Vec3 At(float u) const { return c0 + u * (c1 + u * (c2 + u * c3)); }
        Vec3 Tangent(float u) const { return c1 + u * (2.0f * c2 + u * (3.0f * c3)); }
    };

    std::vector<Vec3> _points;
    std::vector<Segment> _segments;
    // Per sample (segment s, sample j at s * _samples + j): the arc length from the start and
    // the curve's speed |dP/du| there.
    std::vector<float> _sampleDistance;
    std::vector<float> _sampleSpeed;
    std::vector<float> _pointDistance;
    PathType _type = PathType::Linear;
    size_t _samples = 1;
};

}  // namespace engine
