/*
 * Simulates the truck for several candidate offsets and picks the cheapest drive. Choose drops
 * bodies too far away to matter and lays out the remaining ones as tracks, one box per frame. Cost
 * then gets the truck's own boxes from Forecast and compares them with those tracks frame by
 * frame. Both sequences begin one frame time from now and use the same step, so equal indices mean
 * equal moments. Nothing is kept between calls.
 */
#include "app/drive_planner.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace app {
namespace {

engine::Vec2 Flat(engine::Vec3 v) {
    return {v.x, v.z};
}

// Turns the direction a quarter, keeping its length: (0, 1) becomes (1, 0).
engine::Vec2 Across(engine::Vec2 forward) {
    return {forward.y, -forward.x};
}

// Half the extent of `box` along the unit `axis`.
float Reach(const FlatBox& box, engine::Vec2 axis) {
    // With half (1, 2) and forward (0, 1), the reach along (1, 0) is 2 * 0 + 1 * 1 = 1.
    return box.half.y * std::abs(glm::dot(box.forward, axis)) +
           box.half.x * std::abs(glm::dot(Across(box.forward), axis));
}

}  // namespace

// Separating axis test: two rectangles are apart exactly when their projections leave a gap along
// one of their four side directions. Boxes that merely touch count as overlapping. Both forward
// vectors must have unit length.
bool FlatBox::Overlaps(const FlatBox& other) const {
    const engine::Vec2 between = other.center - center;
    for (const engine::Vec2 axis :
         {forward, Across(forward), other.forward, Across(other.forward)}) {
        if (std::abs(glm::dot(between, axis)) > Reach(*this, axis) + Reach(other, axis)) {
            return false;
        }
    }
    return true;
}

FlatBox RoadBody::At(float seconds) const {
    size_t segment = 0;
    float start = 0.0f;
    return At(seconds, segment, start);
}

// Calls sharing `segment` and `start` must go forward in time, since the walk never steps back. On
// a lane (0, 0), (0, 10), (10, 10) with along 8 and speed 4, one second gives distance 12: the
// walk moves to segment 1 with start 10, and the node is 2 units past the corner.
FlatBox RoadBody::At(float seconds, size_t& segment, float& start) const {
    FlatBox moved = box;
    // A single point gives no direction, so such a lane is ignored and the box slides along its
    // velocity without turning.
    if (lane == nullptr || lane->size() < 2) {
        moved.center += velocity * seconds;
        return moved;
    }
    const std::vector<engine::Vec2>& points = *lane;
    const float distance = along + speed * seconds;
    // Later times start the walk along the lane where the last one ended.
    while (segment + 2 < points.size() &&
           distance > start + glm::distance(points[segment], points[segment + 1])) {
        start += glm::distance(points[segment], points[segment + 1]);
        ++segment;
    }
    const engine::Vec2 step = points[segment + 1] - points[segment];
    const float length = glm::length(step);
    // Two equal lane points have no direction; the box then keeps the one it was seen with instead
    // of dividing by zero.
    if (length > 0.0f) {
        moved.forward = step / length;
    }
    moved.center = points[segment] + moved.forward * (distance - start + centerAhead);
    return moved;
}

DrivePlanner::Settings DrivePlanner::Careless() {
    Settings settings;
    // A negative weight makes a touch lower the cost, and Cost's time factor then favours early
    // touches.
    settings.trafficWeight = -10.0f;
    settings.checkpointWeight = 0.0f;
    settings.margin = 0.0f;
    return settings;
}

std::vector<FlatBox> DrivePlanner::Forecast(const TruckDrive& truck, float offset) const {
    std::vector<FlatBox> boxes;
    // Without a line there are no boxes, so Cost finds no touch and only the cost of moving
    // remains.
    if (truck.line == nullptr || truck.line->empty() || _settings.frameTime <= 0.0f) {
        return boxes;
    }
    const std::vector<engine::Vec3>& line = *truck.line;
    const float limit = std::max(0.0f, truck.maxOffset);
    const float wanted = std::clamp(offset, -limit, limit);
    const float dt = _settings.frameTime;
    // The defaults give 48 frames. TrackOf rounds the same way, which keeps the tracks as long as
    // the drive.
    const auto frames = static_cast<int>(std::ceil(_settings.horizon / dt));
    const auto waypointAt = [&](int index, float at) {
        const auto i = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(line.size()) - 1));
        return line[i] + std::clamp(at, -limit, limit) * truck.lateral;
    };
    engine::Vec3 position = truck.position;
    engine::Quat rotation = truck.rotation;
    int waypoint = truck.waypoint;
    float current = truck.offset;
    engine::Vec3 target = truck.target;
    boxes.reserve(static_cast<size_t>(frames));
    for (int frame = 0; frame < frames; ++frame) {
        // The held swipe moves the offset, and the point steered to with it.
        const float step = truck.offsetPerSecond * dt;
        if (current != wanted) {
            // Clamping the remaining difference lands exactly on the wanted offset. At 6 units per
            // second and 1/30 s a frame moves it 0.2, so one unit takes five frames.
            current += std::clamp(wanted - current, -step, step);
            target = waypointAt(waypoint, current);
        }
        position += rotation * engine::VEC3_FORWARD * (truck.speed * dt);
        // Reaching a waypoint is judged against the target held before advancing; the new target
        // is computed just below. The index wraps round, so the line is driven as a loop.
        if (glm::distance(position, target) < truck.waypointReach) {
            waypoint = (waypoint + 1) % static_cast<int>(line.size());
        }
        target = waypointAt(waypoint, current);
        // In the truck's own frame, x / distance is the share of the target's direction that lies
        // to the side, from -1 to 1. For local (3, 0, 4) it is 0.6; with a maximum angle of 30 and
        // power 2 the truck turns 36 degrees per second.
        const engine::Vec3 local = glm::inverse(rotation) * (target - position);
        const float distance = glm::length(local);
        if (distance > 0.0f) {
            const float degrees =
                truck.steerPower * (local.x / distance * truck.maxSteeringAngle) * dt;
            rotation = rotation * glm::angleAxis(glm::radians(degrees), engine::VEC3_UP);
        }
        engine::Vec2 forward = Flat(rotation * engine::VEC3_FORWARD);
        const float length = glm::length(forward);
        // Flattening a pitched direction shortens it, and the overlap test needs unit length. A
        // truck pointing straight up or down gets a fixed direction.
        forward = length > 0.0f ? forward / length : engine::Vec2(0.0f, 1.0f);
        boxes.push_back({Flat(position + rotation * truck.boxCenter),
                         forward,
                         {truck.boxHalf.x, truck.boxHalf.z}});
    }
    return boxes;
}

DrivePlanner::Track DrivePlanner::TrackOf(const RoadBody& body, float margin) const {
    const auto frames = static_cast<size_t>(std::ceil(_settings.horizon / _settings.frameTime));
    Track track;
    track.reserve(frames);
    size_t segment = 0;
    float start = 0.0f;
    for (size_t frame = 0; frame < frames; ++frame) {
        FlatBox box = body.At(_settings.frameTime * static_cast<float>(frame + 1), segment, start);
        // Added to both half extents, so the box grows by the margin on every side.
        box.half += engine::Vec2(margin);
        track.push_back(box);
    }
    return track;
}

float DrivePlanner::Cost(const TruckDrive& truck, float offset, std::span<const RoadBody> cars,
                         std::span<const Track> carTracks, std::span<const RoadBody> checkpoints,
                         std::span<const Track> checkpointTracks) const {
    const std::vector<FlatBox> drive = Forecast(truck, offset);
    // Measured from the truck's present offset, so of two otherwise equal drives the one with the
    // smaller change wins.
    float cost = _settings.moveCost * std::abs(offset - truck.offset);
    // The frame of the drive in which `track` is first touched, or -1.
    const auto touched = [&drive](const Track& track) {
        for (size_t frame = 0; frame < drive.size() && frame < track.size(); ++frame) {
            if (drive[frame].Overlaps(track[frame])) {
                return static_cast<int>(frame);
            }
        }
        return -1;
    };
    for (size_t i = 0; i < cars.size(); ++i) {
        if (const int frame = touched(carTracks[i]); frame >= 0) {
            const float seconds = _settings.frameTime * static_cast<float>(frame + 1);
            // The factor falls from nearly 1 to 0.5 at the horizon: with weight 10, a touch after
            // 0.8 s of 1.6 s costs 7.5. Each car counts once, at its first touch.
            cost += _settings.trafficWeight * cars[i].weight *
                    (1.0f - 0.5f * seconds / std::max(_settings.frameTime, _settings.horizon));
        }
    }
    for (size_t i = 0; i < checkpoints.size(); ++i) {
        if (touched(checkpointTracks[i]) >= 0) {
            cost -= _settings.checkpointWeight * checkpoints[i].weight;
        }
    }
    return cost;
}

float DrivePlanner::Choose(const TruckDrive& truck, std::span<const RoadBody> allCars,
                           std::span<const RoadBody> allCheckpoints) const {
    // Only what can come within reach of the truck during the horizon is played.
    const engine::Vec2 here = Flat(truck.position);
    // The farthest the truck's box can get from here: the distance driven, the box's offset and
    // size, and the margin around cars.
    const float truckReach = truck.speed * _settings.horizon + glm::length(truck.boxCenter) +
                             glm::length(truck.boxHalf) + _settings.margin;
    const auto near = [&](std::span<const RoadBody> bodies) {
        std::vector<RoadBody> kept;
        for (const RoadBody& body : bodies) {
            // A body moves either by its velocity or by its lane speed, so the larger one bounds
            // both cases.
            const float speed = std::max(glm::length(body.velocity), body.speed);
            const float reach = truckReach + speed * _settings.horizon + glm::length(body.box.half);
            if (body.weight != 0.0f && glm::distance(body.box.center, here) <= reach) {
                kept.push_back(body);
            }
        }
        return kept;
    };
    const std::vector<RoadBody> cars = near(allCars);
    const std::vector<RoadBody> checkpoints = near(allCheckpoints);
    if (cars.empty() && checkpoints.empty()) {
        // Nothing to meet: every offset would do, and keeping this one costs nothing.
        return truck.offset;
    }
    // Tracks do not depend on the truck's offset, so they are built once and shared by every
    // candidate. Each stays at the index of its body, which Cost relies on.
    std::vector<Track> carTracks;
    for (const RoadBody& car : cars) {
        carTracks.push_back(TrackOf(car, _settings.margin));
    }
    std::vector<Track> checkpointTracks;
    for (const RoadBody& checkpoint : checkpoints) {
        // No margin here: the truck's box must really meet a checkpoint, not just pass near it.
        checkpointTracks.push_back(TrackOf(checkpoint, 0.0f));
    }
    const float limit = std::max(0.0f, truck.maxOffset);
    const float current = std::clamp(truck.offset, -limit, limit);
    float best = current;
    float bestCost = Cost(truck, current, cars, carTracks, checkpoints, checkpointTracks);
    // At least two candidates, since the spacing divides by count - 1. Thirteen over a limit of 3
    // gives -3, -2.5 and so on up to 3.
    const int count = std::max(2, _settings.candidates);
    for (int i = 0; i < count; ++i) {
        const float offset = -limit + 2.0f * limit * static_cast<float>(i) / (count - 1);
        const float cost = Cost(truck, offset, cars, carTracks, checkpoints, checkpointTracks);
        // The current offset was costed first, so a candidate must be clearly cheaper to replace
        // it; ties and rounding noise do not make the truck swerve.
        if (cost < bestCost - 1e-4f) {
            best = offset;
            bestCost = cost;
        }
    }
    return best;
}

}  // namespace app
