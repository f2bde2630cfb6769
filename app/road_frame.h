// The route's line seen as a road, for steering: where a point is along it (the distance from
// the line's start to the point's foot on the line), across it (its signed distance from the
// line, positive to the right of the way the truck drives), and how far one unit of the route's
// lateral offset moves the truck across the road there. The offset shifts the point the truck
// steers to along one axis for the whole route (DeliveryRoute::GetWaypointPositon), so where the
// road turns away from square to that axis an offset moves the truck across it by less.
#pragma once

#include <optional>
#include <vector>

#include "engine/math/types.h"

namespace app {

class RoadFrame {
public:
    struct Place {
        float along = 0.0f;
        float across = 0.0f;
        float acrossPerOffset = 0.0f;
    };

    // `line` in world positions, in driving order; `lateralStep` the world shift of one unit of
    // offset. Heights are ignored.
    RoadFrame(const std::vector<engine::Vec3>& line, engine::Vec3 lateralStep);

    // Where `point` is; nothing for a line of fewer than two distinct points.
    std::optional<Place> Locate(engine::Vec3 point) const;

    // The line it was made from (for callers that keep a frame while the line stays).
    bool MadeFrom(const std::vector<engine::Vec3>& line, engine::Vec3 lateralStep) const {
        return line == _source && Flat(lateralStep) == _step;
    }

private:
    // A stretch of the line between two of its points, worked out once.
    struct Segment {
        engine::Vec3 direction{0.0f};
        float length = 0.0f;
        engine::Vec3 middle{0.0f};
    };

    static engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

    std::vector<engine::Vec3> _source;
    std::vector<engine::Vec3> _line;
    std::vector<float> _starts;  // distance along the line at each point
    std::vector<Segment> _segments;
    engine::Vec3 _step{0.0f};
};

}  // namespace app
