/*
 * Moves a node along a path by distance travelled. Begin builds the path from the node's current
 * position and reports its length as the measure; Apply turns eased progress into a distance,
 * places the node, may turn it, and then reports the points passed. The cursors and the count of
 * reported points live in the tween's extras, so the behaviour itself holds no state. StartLoop
 * and Reset clear that count.
 */
#include "engine/tween/path_behaviour.h"

#include <algorithm>
#include <vector>

#include "engine/math/rotation.h"

namespace engine {

bool PathBehaviour::Begin(const TweenContext& tween, float& measure) const {
    SceneNode* node = Target(tween);
    if (node == nullptr) {
        return false;
    }
    // Begin and Apply need the path data to be set; StartLoop and Reset also accept extras without
    // it.
    TweenPathData& path = *tween.extras.path;
    const Vec3 start = node->Position();
    path.path.Build(start, path.waypoints, path.type, path.resolution,
                    tween.record.relative ? start : VEC3_ZERO);
    path.reportedPoints = 0;
    measure = path.path.Length();
    return true;
}

bool PathBehaviour::Apply(const TweenContext& tween, const TweenProgress& progress) const {
    SceneNode* node = Target(tween);
    if (node == nullptr) {
        return false;
    }
    TweenPathData& data = *tween.extras.path;
    const TweenPath& path = data.path;
    const float length = path.Length();
    // Curves that overshoot, such as OutBack, would leave the path; the clamp holds the node at
    // its end instead.
    const float distance = std::clamp(progress.eased, 0.0f, 1.0f) * length;
    const Vec3 along = path.PositionAt(distance, &data.cursor);
    // Incremental loops carry on from where the previous loop ended.
    const Vec3 offset = (path.Point(path.PointCount() - 1) - path.Point(0)) * progress.loops;
    node->SetPosition(along + offset);
    if (data.orient && data.mode == PathMode::Full3D && length > 0.0f) {
        Face(*node, data, distance, along, progress.backward);
    }
    // The node is already placed and turned here, so the callback sees it at its new position.
    if (!tween.extras.onWaypoint) {
        return true;
    }
    return ReportPoints(tween, distance, progress);
}

void PathBehaviour::Face(SceneNode& node, TweenPathData& data, float distance, Vec3 along,
                         bool backward) {
    // Look at the point `ahead` further on in the direction of travel; within `ahead` of the
    // end, keep the direction the node had when it got there.
    const TweenPath& path = data.path;
    const float length = path.Length();
    // The lower limit keeps the two sampled points apart even when `lookAhead` is 0.
    const float ahead = std::max(data.lookAhead, 1e-4f) * length;
    Vec3 direction;
    size_t* cursor = &data.aheadCursor;
    if (!backward) {
        // With length 10 and `ahead` 1, distance 4 looks towards 5, while distance 9.5 uses the
        // direction from 9 to 10.
        direction = distance + ahead <= length
                        ? path.PositionAt(distance + ahead, cursor) - along
                        : path.PositionAt(length) - path.PositionAt(length - ahead, cursor);
    } else {
        // The same rule mirrored: at distance 0.5 the node faces from 1 towards 0.
        direction = distance - ahead >= 0.0f
                        ? path.PositionAt(distance - ahead, cursor) - along
                        : path.PositionAt(0.0f) - path.PositionAt(ahead, cursor);
    }
    // Points that coincide give no direction, so the node keeps its rotation.
    if (glm::length(direction) > 1e-6f) {
        node.SetRotation(LookRotation(direction));
    }
}

// Compares the points passed with those already reported and notifies the difference. With points
// at 0, 4 and 10 and distance 4, playing forward counts 2 and playing backward also 2 (10 and 4),
// since a point reached exactly counts. A silent call leaves that point out and counts 1 either
// way. The binary searches need the distances in ascending order.
bool PathBehaviour::ReportPoints(const TweenContext& tween, float distance,
                                 const TweenProgress& progress) {
    TweenPathData& data = *tween.extras.path;
    // Path points passed so far in this loop, counted in the direction of travel.
    const std::vector<float>& points = data.path.PointDistances();
    const int count = static_cast<int>(points.size());
    int passed = 0;
    if (!progress.backward) {
        passed = progress.silent
                     ? static_cast<int>(std::lower_bound(points.begin(), points.end(), distance) -
                                        points.begin())
                     : static_cast<int>(std::upper_bound(points.begin(), points.end(), distance) -
                                        points.begin());
    } else {
        passed = progress.silent
                     ? static_cast<int>(points.end() -
                                        std::upper_bound(points.begin(), points.end(), distance))
                     : static_cast<int>(points.end() -
                                        std::lower_bound(points.begin(), points.end(), distance));
    }
    if (progress.silent) {
        // A rewind: points exactly here are reported again when playing on.
        data.reportedPoints = passed;
        return true;
    }
    // One large step can pass several points; each gets its own call, in the order of travel.
    while (data.reportedPoints < passed) {
        // Backward, the count runs from the last point: of 3 points, the first reported has index
        // 2.
        const int point = progress.backward ? count - 1 - data.reportedPoints : data.reportedPoints;
        // Counted before the callback runs, so the point is not reported again if the callback
        // leads back here.
        ++data.reportedPoints;
        if (!Notify(tween, tween.extras.onWaypoint, point)) {
            return false;
        }
    }
    return true;
}

void PathBehaviour::StartLoop(const TweenContext& tween, bool /*rewinding*/) const {
    if (tween.extras.path) {
        tween.extras.path->reportedPoints = 0;
    }
}

void PathBehaviour::Reset(TweenExtras& extras) const {
    if (extras.path) {
        extras.path->reportedPoints = 0;
    }
}

}  // namespace engine
