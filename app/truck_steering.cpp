/*
 * Turns the state of the road into steering swipes. Next is the entry point: on each call it
 * updates the smoothed truck speed and judges the previous swipe, and once per planning interval
 * it also observes the cars and picks an offset. The offset comes from the drive planner when the
 * truck steers without physics and its steering fields can be read, and otherwise from the lane
 * planner. Either way it ends in SwipeTo, which notes the starting and wanted offsets that
 * LearnDirection compares with the truck's answer on a later call. The cars last seen carry over
 * between looks, giving velocities and keeping each car's minded draw, while lane lines are cached
 * per route.
 */
#include "app/truck_steering.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "app/field_peek.h"
#include "engine/collision/box_collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_node.h"
#include "engine/tween/tween_path.h"
#include "game/delivery/checkpoint.h"
#include "game/delivery/delivery_route.h"
#include "game/delivery/delivery_truck.h"
#include "game/delivery/traffic_car.h"
#include "game/util/behaviour_extensions.h"
#include "game/util/object_pool.h"

namespace app {
namespace {

// Drops the height, so that distances and speeds are measured over the ground and a slope or a
// bump does not count.
engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, 0.0f, v.z};
}

// The world shift of one unit of the route's offset.
engine::Vec3 LateralStep(game::DeliveryRoute& route) {
    // A route whose largest offset is below 1 is probed within its range: at 0.5 the shift is
    // taken over 0.5 and divided by 0.5. The largest offset must be above 0, which Next checks
    // before any path leads here.
    const float step = std::min(1.0f, route.MaxRouteOffset());
    return (route.GetWaypointPositon(0, step) - route.GetWaypointPositon(0, 0.0f)) / step;
}

}  // namespace

TruckSteering::TruckSteering(DrivingStyle style, uint32_t seed)
    : _style(style),
      _random(seed),
      _lanePlanner(style == DrivingStyle::Careless ? LanePlanner::Careless()
                                                   : LanePlanner::Settings{}),
      _drivePlanner(style == DrivingStyle::Careless ? DrivePlanner::Careless()
                                                    : DrivePlanner::Settings{}) {}

// The learned swipe direction, the smoothed speed, the lane cache and the state of the random
// sequence survive. Forgetting the truck's last position keeps the jump to a new start from being
// measured as speed, and forgetting the cars makes each one be drawn again.
void TruckSteering::Reset() {
    _offsetBefore.reset();
    _plannedAt.reset();
    _seen.clear();
    _truckBefore.reset();
    _chaseChance = CHASE_CHANCE;
}

void TruckSteering::Retry() {
    // Saved first because Reset puts the full chance back. Successive retries give 0.25, 0.125,
    // 0.0625 and so on, until a plain Reset.
    const float chance = _chaseChance;
    Reset();
    _chaseChance = chance * 0.5f;
}

std::optional<TouchEvent> TruckSteering::Next(const engine::Scene& scene,
                                              game::DeliveryTruck& truck, double clock) {
    game::DeliveryRoute* route = truck.CurrentRoute().Get();
    // Sampled before any early return, so the average also follows the truck on calls that plan
    // nothing.
    TrackSpeed(truck.Node().Position(), clock);
    const std::vector<engine::Vec3>* line = route != nullptr ? route->MainRoute() : nullptr;
    // The code below relies on this check: LateralStep divides by a step taken from the largest
    // offset, and LaneChoice dereferences the main route.
    if (line == nullptr || line->empty() || route->MaxRouteOffset() <= 0.0f) {
        return std::nullopt;
    }
    const float offset = truck.CurrentPathOffset();
    // Comes before the interval check, so a swipe is judged on the next call that gets this far
    // and not only at the next look.
    LearnDirection(offset, route->MaxRouteOffset());
    // A player looks again a few times a second, not at every frame.
    if (_plannedAt && clock - *_plannedAt < PLAN_INTERVAL) {
        return std::nullopt;
    }
    // Set even when the look ends without a swipe, so the interval runs between looks, not between
    // swipes.
    _plannedAt = clock;
    const std::vector<Observed> cars = Observe(scene, clock);
    if (!truck.UsesPhysics()) {
        if (const std::optional<TruckDrive> drive = DriveOf(truck, *route)) {
            const std::vector<RoadBody> gates =
                _style == DrivingStyle::Careless ? std::vector<RoadBody>{} : Gates(*route);
            // Called for what it fills, not for its result: Bodies is const and matches cars
            // against the cached lanes, so they must belong to this route before it runs.
            Lanes(*route);
            return SwipeTo(_drivePlanner.Choose(*drive, Bodies(cars, drive->position), gates),
                           offset, clock);
        }
    }
    return SwipeTo(LaneChoice(cars, truck, *route), offset, clock);
}

std::optional<TouchEvent> TruckSteering::SwipeTo(float wanted, float offset, double clock) {
    const float change = wanted - offset;
    if (std::abs(change) < DEAD_ZONE) {
        return std::nullopt;
    }
    // Recorded only when a swipe is really made, since LearnDirection takes a set value to mean
    // that there is a swipe to judge.
    _offsetBefore = offset;
    _wanted = wanted;
    TouchEvent swipe;
    swipe.kind = TouchKind::Swipe;
    swipe.at = clock;
    // A change of 1.2 is held for 1.2 / 6 = 0.2 seconds. Changes of 1.8 or more stop at 0.3
    // seconds, and later looks steer the rest.
    swipe.seconds =
        std::clamp(std::abs(change) / OFFSET_PER_SECOND, MIN_SWIPE_SECONDS, MAX_SWIPE_SECONDS);
    // A swipe to the right lowers the offset.
    const double right = change < 0.0f ? 1.0 : -1.0;
    swipe.from = {SWIPE_X, SWIPE_Y};
    // To lower the offset with _direction at +1 the swipe runs from x 540 to 700; to raise it,
    // from 540 to 380. A _direction of -1 swaps the two.
    swipe.to = {SWIPE_X + right * _direction * SWIPE_LENGTH, SWIPE_Y};
    return swipe;
}

std::vector<game::TrafficCar*> TruckSteering::TrafficCars(const engine::Scene& scene) {
    // Every traffic car comes from its template's pool, a root that parents the cars it made:
    // looking there instead of through the whole scene keeps a headless run fast.
    std::vector<game::TrafficCar*> cars;
    for (size_t r = 0; r < scene.RootCount(); ++r) {
        const engine::SceneNode& root = scene.Root(r);
        if (!root.ActiveInHierarchy() || root.GetComponent<game::ObjectPool>() == nullptr) {
            continue;
        }
        for (size_t c = 0; c < root.ChildCount(); ++c) {
            const engine::SceneNode& child = root.Child(c);
            if (!child.ActiveInHierarchy() || child.IsBeingDestroyed()) {
                continue;
            }
            if (auto* car = child.GetComponent<game::TrafficCar>()) {
                cars.push_back(car);
            }
        }
    }
    return cars;
}

std::vector<TruckSteering::Observed> TruckSteering::Observe(const engine::Scene& scene,
                                                            double clock) {
    const std::vector<game::TrafficCar*> cars = TrafficCars(scene);
    const auto elapsed = static_cast<float>(clock - _seenAt);
    std::vector<Seen> seen;
    std::vector<Observed> observed;
    for (game::TrafficCar* car : cars) {
        const engine::Vec3 position = car->Node().Position();
        // Cars are matched by identity, not by position. One without an earlier entry is reported
        // with zero velocity until the next look; one that moved 2 units in 0.1 seconds gets 20
        // units a second.
        const auto before = std::find_if(_seen.begin(), _seen.end(),
                                         [car](const Seen& s) { return s.car.Get() == car; });
        Observed now{car, engine::Vec3(0.0f), Minds(before != _seen.end() ? &*before : nullptr)};
        if (before != _seen.end() && elapsed > 0.0f) {
            now.velocity = (position - before->position) / elapsed;
        }
        seen.push_back({*car, position, now.minded});
        observed.push_back(now);
    }
    // Replaces the whole list, so a car absent from this look is forgotten. If it turns up again
    // it counts as new, with a fresh draw and no velocity.
    _seen = std::move(seen);
    _seenAt = clock;
    return observed;
}

// A car seen at the last look keeps its answer, otherwise a careless driver would change its mind
// at every look. The random sequence advances only for new cars under the careless style.
bool TruckSteering::Minds(const Seen* before) {
    if (before != nullptr) {
        return before->minded;
    }
    return _style != DrivingStyle::Careless || _random.Value() < _chaseChance;
}

std::optional<TruckDrive> TruckSteering::DriveOf(game::DeliveryTruck& truck,
                                                 game::DeliveryRoute& route) {
    const float* speed = FieldPeek::Find<float>(truck, "_speed");
    const float* steerPower = FieldPeek::Find<float>(truck, "_steerPower");
    const float* maxSteeringAngle = FieldPeek::Find<float>(truck, "_maxSteeringAngle");
    // Without all three values the drive cannot be played ahead, and the empty result sends Next
    // on to the lane planner.
    if (speed == nullptr || steerPower == nullptr || maxSteeringAngle == nullptr) {
        return std::nullopt;
    }
    TruckDrive drive;
    const engine::SceneNode& node = truck.Node();
    drive.position = node.Position();
    drive.rotation = node.Rotation();
    drive.waypoint = truck.CurrentWaypoint();
    drive.target = truck.TargetPosition();
    drive.offset = truck.CurrentPathOffset();
    drive.speed = *speed;
    drive.steerPower = *steerPower;
    drive.maxSteeringAngle = *maxSteeringAngle;
    drive.offsetPerSecond = OFFSET_PER_SECOND;
    drive.waypointReach = game::DeliveryTruck::WAYPOINTS_THRESHOLD;
    if (const auto* box = node.GetComponent<engine::BoxCollider>()) {
        drive.boxCenter = box->Center();
        // Half extents must not be negative, whatever the sign of the collider's size.
        drive.boxHalf = glm::abs(box->Size()) * 0.5f;
    }
    drive.line = route.MainRoute();
    drive.lateral = LateralStep(route);
    drive.maxOffset = route.MaxRouteOffset();
    return drive;
}

FlatBox TruckSteering::BoxOf(const engine::SceneNode& node, engine::Vec3 otherwiseHalf) {
    engine::Vec3 center{0.0f};
    engine::Vec3 half = otherwiseHalf;
    if (const auto* box = node.GetComponent<engine::BoxCollider>()) {
        center = box->Center();
        half = glm::abs(box->Size()) * 0.5f;
    }
    // The collider's centre is local to the node, so it is turned with the node before being added
    // to its position.
    const engine::Vec3 middle = node.Position() + node.Rotation() * center;
    engine::Vec2 forward{node.Forward().x, node.Forward().z};
    const float length = glm::length(forward);
    // Flattening shortens a tilted direction, hence the division. A node facing straight up or
    // down has nothing left to divide, and takes the world's +z instead.
    forward = length > 0.0f ? forward / length : engine::Vec2(0.0f, 1.0f);
    return {{middle.x, middle.z}, forward, {half.x, half.z}};
}

const std::vector<std::vector<engine::Vec2>>& TruckSteering::Lanes(game::DeliveryRoute& route) {
    // The cache is keyed by the route alone: changes to the same route's nodes or largest offset
    // do not rebuild it. A rebuild invalidates the lane pointers held by earlier bodies, so those
    // must not outlive the planning call they were made for.
    if (_lanesOf.Get() == &route) {
        return _lanes;
    }
    _lanesOf = route;
    _lanes.clear();
    // Yields no points when the field is not found or has fewer than two live nodes; such lanes
    // are erased below.
    const auto line = [&route](std::string_view field, float laneOffset) {
        std::vector<engine::Vec3> path;
        if (const auto* nodes =
                FieldPeek::Find<std::vector<engine::Ref<engine::SceneNode>>>(route, field)) {
            // As DeliveryRoute::MainRoadTrafficPath shifts a lane: all but the first two points.
            const engine::Vec3 shift = laneOffset * route.Node().Forward();
            for (size_t i = 0; i < nodes->size(); ++i) {
                if (const engine::SceneNode* node = (*nodes)[i].Get()) {
                    // The index counts entries of the list, null ones included, so the shift
                    // starts at the third entry even when an earlier one is skipped.
                    path.push_back(node->Position() + (i >= 2 ? shift : engine::Vec3(0.0f)));
                }
            }
        }
        std::vector<engine::Vec2> points;
        if (path.size() < 2) {
            return points;
        }
        // The curve a traffic car's path tween drives (TrafficCar::Drive), point by point.
        engine::TweenPath curve;
        curve.Build(path.front(), path, engine::PathType::CatmullRom,
                    game::BehaviourExtensions::PATH_RESOLUTION);
        // Runs one step past the end so that the clamped last point is the curve's end: a length
        // of 2.5 gives points at 0, 1, 2 and 2.5.
        for (float at = 0.0f; at < curve.Length() + LANE_STEP; at += LANE_STEP) {
            const engine::Vec3 point = curve.PositionAt(std::min(at, curve.Length()));
            points.emplace_back(point.x, point.z);
        }
        return points;
    };
    for (const float lane : {route.MaxRouteOffset(), -route.MaxRouteOffset()}) {
        _lanes.push_back(line("_trafficCarsMainRoad", lane));
    }
    _lanes.push_back(line("_crossroadPathRight", 0.0f));
    _lanes.push_back(line("_crossroadPathLeft", 0.0f));
    // Must precede the building of segments, because PutOnLane uses one index for both lists.
    std::erase_if(_lanes, [](const auto& lane) { return lane.size() < 2; });
    _laneSegments.clear();
    for (const std::vector<engine::Vec2>& lane : _lanes) {
        std::vector<LaneSegment>& segments = _laneSegments.emplace_back();
        float start = 0.0f;
        for (size_t i = 0; i + 1 < lane.size(); ++i) {
            const engine::Vec2 segment = lane[i + 1] - lane[i];
            const float length = glm::length(segment);
            // Repeated points have no direction, and dividing by their length would spoil the
            // segment. Skipping them leaves the running length unchanged.
            if (length <= 0.0f) {
                continue;
            }
            segments.push_back({lane[i], segment / length, length, start});
            start += length;
        }
    }
    return _lanes;
}

void TruckSteering::PutOnLane(RoadBody& body, const game::TrafficCar& car) const {
    // Within this far of a lane's line, and facing along it, a car keeps to that lane.
    constexpr float ON_LANE = 1.5f;
    constexpr float ALONG_LANE = 0.9f;
    // Leaves out, before measuring, a segment that cannot be nearer than this beyond its
    // length from its first point (with room for rounding).
    constexpr float ROUNDING = 1e-3f;
    const engine::Vec3 position = car.Node().Position();
    const engine::Vec2 at{position.x, position.z};
    // Serves as both limit and best result: it starts at the widest distance allowed and shrinks
    // with each nearer segment, which also lets the reach test below reject more.
    float best = ON_LANE;
    for (size_t l = 0; l < _laneSegments.size(); ++l) {
        for (const LaneSegment& segment : _laneSegments[l]) {
            // Both vectors have unit length, so 0.9 allows about 25 degrees between them. This
            // keeps a car off a nearby lane that runs the opposite way.
            if (glm::dot(segment.direction, body.box.forward) <= ALONG_LANE) {
                continue;
            }
            const engine::Vec2 apart = at - segment.from;
            // No point of the segment is farther from its start than its length. With best at 1.5
            // and a length of 1, a car more than 2.501 from the start cannot be nearer than 1.5 to
            // the segment.
            const float reach = best + segment.length + ROUNDING;
            if (glm::dot(apart, apart) > reach * reach) {
                continue;
            }
            // The car's position projected onto the segment and held between its ends, so that t
            // added to the segment's start gives the distance along the whole lane.
            const float t = std::clamp(glm::dot(apart, segment.direction), 0.0f, segment.length);
            const float distance = glm::distance(at, segment.from + segment.direction * t);
            if (distance < best) {
                best = distance;
                body.lane = &_lanes[l];
                body.along = segment.start + t;
            }
        }
    }
    if (body.lane != nullptr) {
        const float* speed = FieldPeek::Find<float>(const_cast<game::TrafficCar&>(car), "_speed");
        // The fallback is the observed velocity, which is zero for a car seen for the first time.
        body.speed = speed != nullptr ? *speed : glm::length(body.velocity);
        // The place along the lane is taken at the node's position, while the box may sit ahead of
        // it or, with a negative value, behind.
        body.centerAhead = glm::dot(body.box.center - at, body.box.forward);
    }
}

std::vector<RoadBody> TruckSteering::Bodies(const std::vector<Observed>& cars,
                                            engine::Vec3 truck) const {
    // A car without a box is taken for one of about a sedan's size.
    constexpr engine::Vec3 CAR_HALF{1.0f, 1.0f, 2.2f};
    std::vector<RoadBody> bodies;
    for (const Observed& car : cars) {
        if (glm::length(Flat(car.car->Node().Position() - truck)) > NEAR) {
            continue;
        }
        RoadBody body;
        body.box = BoxOf(car.car->Node(), CAR_HALF);
        body.velocity = {car.velocity.x, car.velocity.z};
        // Cars that are not minded stay in the list with no weight, whereas Traffic leaves them
        // out for the lane planner.
        body.weight = car.minded ? 1.0f : 0.0f;
        // Needs the box and the velocity filled in above: it compares the box's direction with the
        // lanes and may take its speed from the velocity.
        PutOnLane(body, *car.car);
        bodies.push_back(body);
    }
    return bodies;
}

std::vector<RoadBody> TruckSteering::Gates(const game::DeliveryRoute& route) {
    constexpr engine::Vec3 GATE_HALF{0.9f, 2.0f, 0.8f};
    std::vector<RoadBody> gates;
    for (const auto& checkpoint : route.Checkpoints()) {
        // Inactive checkpoints are passed over; the rest become standing bodies of full weight.
        if (checkpoint && checkpoint->Node().ActiveInHierarchy()) {
            gates.push_back({BoxOf(checkpoint->Node(), GATE_HALF), engine::Vec2(0.0f), 1.0f});
        }
    }
    return gates;
}

float TruckSteering::LaneChoice(const std::vector<Observed>& cars, const game::DeliveryTruck& truck,
                                game::DeliveryRoute& route) const {
    const RoadFrame road(*route.MainRoute(), LateralStep(route));
    const float offset = truck.CurrentPathOffset();
    const std::optional<RoadFrame::Place> here = road.Locate(truck.Node().Position());
    if (!here) {
        // Answering with the present offset makes the change zero, which SwipeTo ignores, so a
        // truck that cannot be placed on the road is not steered.
        return offset;
    }
    const std::vector<RoadThing> checkpoints = _style == DrivingStyle::Careless
                                                   ? std::vector<RoadThing>{}
                                                   : Checkpoints(route, road, *here);
    return _lanePlanner.Choose(offset, route.MaxRouteOffset(), Traffic(cars, road, *here),
                               checkpoints);
}

// Converts a distance across the road into route offset: 3 units across at 1.5 per unit of offset
// is an offset of 2. The first value is the distance ahead of the truck, negative for things
// behind it.
RoadThing TruckSteering::Thing(const RoadFrame::Place& truck, const RoadFrame::Place& place,
                               float along) {
    float perOffset = place.acrossPerOffset;
    if (std::abs(perOffset) < MIN_ACROSS_PER_OFFSET) {
        // The floor keeps the sign and stops the division from blowing up: 1 unit across at 0.1
        // per offset is judged as 1 / 0.25 = 4, not 10.
        perOffset = perOffset < 0.0f ? -MIN_ACROSS_PER_OFFSET : MIN_ACROSS_PER_OFFSET;
    }
    return {along - truck.along, place.across / perOffset, std::abs(perOffset)};
}

std::vector<RoadThing> TruckSteering::Traffic(const std::vector<Observed>& cars,
                                              const RoadFrame& road,
                                              const RoadFrame::Place& truck) const {
    std::vector<RoadThing> things;
    for (const Observed& car : cars) {
        const engine::Vec3 position = car.car->Node().Position();
        const std::optional<RoadFrame::Place> now = road.Locate(position);
        if (!now || !car.minded) {
            continue;
        }
        // Where the car will be when the truck reaches it.
        const float reach = std::max(0.0f, now->along - truck.along) / std::max(1.0f, _speed);
        // A car 40 units ahead of a truck doing 20 is looked up where it will be in 2 seconds.
        // Cars behind use their present place, and the speed floor of 1 keeps a standing truck
        // from dividing by zero.
        const std::optional<RoadFrame::Place> then = road.Locate(position + car.velocity * reach);
        // Only the sideways place is predicted; the distance ahead is the present one. If the
        // predicted point cannot be placed on the road, the present place stands in.
        things.push_back(Thing(truck, then.value_or(*now), now->along));
    }
    return things;
}

std::vector<RoadThing> TruckSteering::Checkpoints(const game::DeliveryRoute& route,
                                                  const RoadFrame& road,
                                                  const RoadFrame::Place& truck) {
    std::vector<RoadThing> things;
    for (const auto& checkpoint : route.Checkpoints()) {
        if (checkpoint && checkpoint->Node().ActiveInHierarchy()) {
            if (const auto place = road.Locate(checkpoint->Node().Position())) {
                things.push_back(Thing(truck, *place, place->along));
            }
        }
    }
    return things;
}

void TruckSteering::LearnDirection(float offset, float maxOffset) {
    if (!_offsetBefore) {
        return;
    }
    const float moved = offset - *_offsetBefore;
    const float meant = _wanted - *_offsetBefore;
    const bool atEdge = std::abs(std::abs(*_offsetBefore) - maxOffset) < 1e-3f;
    // From offset 0 with 1 wanted, a move to -0.1 turns the direction. Moves of 0.05 or less prove
    // nothing, and a swipe begun at the limit of the offset is not taken as evidence.
    if (std::abs(moved) > 0.05f && !atEdge && (moved > 0.0f) != (meant > 0.0f)) {
        _direction = -_direction;
    }
    // Cleared whatever the outcome, so one swipe can turn the direction at most once.
    _offsetBefore.reset();
}

void TruckSteering::TrackSpeed(engine::Vec3 position, double clock) {
    // Skips the first sample, and calls where the clock has not advanced, which would divide by
    // zero.
    if (_truckBefore && clock > _truckBeforeAt) {
        const float measured = glm::length(Flat(position - *_truckBefore)) /
                               static_cast<float>(clock - _truckBeforeAt);
        // Smooths out uneven frames: from 20, a measured 10 gives 16 + 2 = 18. The weights apply
        // per call, so frequent calls follow a change sooner.
        _speed = 0.8f * _speed + 0.2f * measured;
    }
    _truckBefore = position;
    _truckBeforeAt = clock;
}

}  // namespace app
