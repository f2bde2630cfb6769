#include "app/truck_steering.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/scene/scene.h"
#include "game/delivery/checkpoint.h"
#include "game/delivery/delivery_route.h"
#include "game/delivery/delivery_truck.h"
#include "game/delivery/traffic_car.h"

namespace app {
namespace {

engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, 0.0f, v.z};
}

engine::Vec3 TruckForward(const game::DeliveryTruck& truck) {
    const engine::Vec3 forward = Flat(truck.Node().Forward());
    const float length = glm::length(forward);
    return length > 1e-6f ? forward / length : engine::VEC3_FORWARD;
}

float Ahead(const game::DeliveryTruck& truck, engine::Vec3 point) {
    return glm::dot(Flat(point - truck.Node().Position()), TruckForward(truck));
}

}  // namespace

float TruckSteering::Frame::OffsetOf(engine::Vec3 point) const {
    const float step = glm::dot(lateral, lateral);
    return step > 1e-9f ? glm::dot(Flat(point - base), lateral) / step : 0.0f;
}

void TruckSteering::Reset() {
    _offsetBefore.reset();
    _seen.clear();
    _truckBefore.reset();
}

std::optional<TouchEvent> TruckSteering::Next(const engine::Scene& scene,
                                              game::DeliveryTruck& truck, double clock) {
    game::DeliveryRoute* route = truck.CurrentRoute().Get();
    TrackSpeed(truck.Node().Position(), clock);
    if (route == nullptr || route->MaxRouteOffset() <= 0.0f) {
        return std::nullopt;
    }
    const std::optional<Frame> frame = LateralFrame(*route, truck);
    if (!frame) {
        return std::nullopt;
    }
    const float offset = truck.CurrentPathOffset();
    LearnDirection(offset, route->MaxRouteOffset());
    const std::vector<RoadThing> traffic = Traffic(scene, truck, *frame, clock);
    const std::vector<RoadThing> checkpoints = Checkpoints(*route, truck, *frame);
    const float wanted = _planner.Choose(offset, route->MaxRouteOffset(), traffic, checkpoints);
    const float change = wanted - offset;
    if (std::abs(change) < DEAD_ZONE) {
        return std::nullopt;
    }
    _offsetBefore = offset;
    _wanted = wanted;
    TouchEvent swipe;
    swipe.kind = TouchKind::Swipe;
    swipe.at = clock;
    swipe.seconds =
        std::clamp(std::abs(change) / OFFSET_PER_SECOND, MIN_SWIPE_SECONDS, MAX_SWIPE_SECONDS);
    // A swipe to the right lowers the offset.
    const double right = change < 0.0f ? 1.0 : -1.0;
    swipe.from = {SWIPE_X, SWIPE_Y};
    swipe.to = {SWIPE_X + right * _direction * SWIPE_LENGTH, SWIPE_Y};
    return swipe;
}

std::optional<TruckSteering::Frame> TruckSteering::LateralFrame(game::DeliveryRoute& route,
                                                                const game::DeliveryTruck& truck) {
    const auto* line = route.MainRoute();
    if (line == nullptr || line->empty()) {
        return std::nullopt;
    }
    const int waypoint = std::clamp(truck.CurrentWaypoint(), 0, static_cast<int>(line->size()) - 1);
    const float step = std::min(1.0f, route.MaxRouteOffset());
    Frame frame;
    frame.base = route.GetWaypointPositon(waypoint, 0.0f);
    frame.lateral = Flat(route.GetWaypointPositon(waypoint, step) - frame.base) / step;
    if (glm::length(frame.lateral) < 1e-6f) {
        return std::nullopt;
    }
    return frame;
}

std::vector<RoadThing> TruckSteering::Traffic(const engine::Scene& scene,
                                              const game::DeliveryTruck& truck, const Frame& frame,
                                              double clock) {
    std::vector<game::TrafficCar*> cars;
    scene.FindAll(cars);
    const double elapsed = clock - _seenAt;
    std::vector<Seen> seen;
    std::vector<RoadThing> things;
    for (game::TrafficCar* car : cars) {
        const engine::Vec3 position = car->Node().Position();
        engine::Vec3 velocity{0.0f};
        const auto before = std::find_if(_seen.begin(), _seen.end(),
                                         [car](const Seen& s) { return s.car.Get() == car; });
        if (before != _seen.end() && elapsed > 0.0) {
            velocity = (position - before->position) / static_cast<float>(elapsed);
        }
        const float ahead = Ahead(truck, position);
        // Where the car will be when the truck reaches it.
        const float reach = std::max(0.0f, ahead) / std::max(1.0f, _speed);
        things.push_back({ahead, frame.OffsetOf(position + velocity * reach)});
        seen.push_back({*car, position});
    }
    _seen = std::move(seen);
    _seenAt = clock;
    return things;
}

std::vector<RoadThing> TruckSteering::Checkpoints(const game::DeliveryRoute& route,
                                                  const game::DeliveryTruck& truck,
                                                  const Frame& frame) const {
    std::vector<RoadThing> things;
    for (const auto& checkpoint : route.Checkpoints()) {
        if (checkpoint && checkpoint->Node().ActiveInHierarchy()) {
            const engine::Vec3 position = checkpoint->Node().Position();
            things.push_back({Ahead(truck, position), frame.OffsetOf(position)});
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
    if (std::abs(moved) > 0.05f && !atEdge && (moved > 0.0f) != (meant > 0.0f)) {
        _direction = -_direction;
    }
    _offsetBefore.reset();
}

void TruckSteering::TrackSpeed(engine::Vec3 position, double clock) {
    if (_truckBefore && clock > _truckBeforeAt) {
        const float measured = glm::length(Flat(position - *_truckBefore)) /
                               static_cast<float>(clock - _truckBeforeAt);
        _speed = 0.8f * _speed + 0.2f * measured;
    }
    _truckBefore = position;
    _truckBeforeAt = clock;
}

}  // namespace app
