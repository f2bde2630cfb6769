#include "app/truck_steering.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/scene/scene.h"
#include "game/delivery/checkpoint.h"
#include "game/delivery/delivery_route.h"
#include "game/delivery/delivery_truck.h"
#include "game/delivery/traffic_car.h"
#include "game/util/object_pool.h"

namespace app {
namespace {

engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

void TruckSteering::Reset() {
    _offsetBefore.reset();
    _seen.clear();
    _truckBefore.reset();
}

std::optional<TouchEvent> TruckSteering::Next(const engine::Scene& scene,
                                              game::DeliveryTruck& truck, double clock) {
    game::DeliveryRoute* route = truck.CurrentRoute().Get();
    TrackSpeed(truck.Node().Position(), clock);
    const std::vector<engine::Vec3>* line = route != nullptr ? route->MainRoute() : nullptr;
    if (line == nullptr || route->MaxRouteOffset() <= 0.0f) {
        return std::nullopt;
    }
    const float step = std::min(1.0f, route->MaxRouteOffset());
    const engine::Vec3 lateralStep =
        (route->GetWaypointPositon(0, step) - route->GetWaypointPositon(0, 0.0f)) / step;
    // Made again only for another route.
    if (!_road || !_road->MadeFrom(*line, lateralStep)) {
        _road.emplace(*line, lateralStep);
    }
    const RoadFrame& road = *_road;
    const std::optional<RoadFrame::Place> here = road.Locate(truck.Node().Position());
    if (!here) {
        return std::nullopt;
    }
    const float offset = truck.CurrentPathOffset();
    LearnDirection(offset, route->MaxRouteOffset());
    const std::vector<RoadThing> traffic = Traffic(scene, road, *here, clock);
    const std::vector<RoadThing> checkpoints = Checkpoints(*route, road, *here);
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

RoadThing TruckSteering::Thing(const RoadFrame::Place& truck, const RoadFrame::Place& place,
                               float along) {
    float perOffset = place.acrossPerOffset;
    if (std::abs(perOffset) < MIN_ACROSS_PER_OFFSET) {
        perOffset = perOffset < 0.0f ? -MIN_ACROSS_PER_OFFSET : MIN_ACROSS_PER_OFFSET;
    }
    return {along - truck.along, place.across / perOffset, std::abs(perOffset)};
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

std::vector<RoadThing> TruckSteering::Traffic(const engine::Scene& scene, const RoadFrame& road,
                                              const RoadFrame::Place& truck, double clock) {
    const std::vector<game::TrafficCar*> cars = TrafficCars(scene);
    const double elapsed = clock - _seenAt;
    std::vector<Seen> seen;
    std::vector<RoadThing> things;
    for (game::TrafficCar* car : cars) {
        const engine::Vec3 position = car->Node().Position();
        const std::optional<RoadFrame::Place> now = road.Locate(position);
        engine::Vec3 velocity{0.0f};
        const auto before = std::find_if(_seen.begin(), _seen.end(),
                                         [car](const Seen& s) { return s.car.Get() == car; });
        if (before != _seen.end() && elapsed > 0.0) {
            velocity = (position - before->position) / static_cast<float>(elapsed);
        }
        seen.push_back({*car, position});
        if (!now) {
            continue;
        }
        // Where the car will be when the truck reaches it.
        const float reach = std::max(0.0f, now->along - truck.along) / std::max(1.0f, _speed);
        const std::optional<RoadFrame::Place> then = road.Locate(position + velocity * reach);
        things.push_back(Thing(truck, then.value_or(*now), now->along));
    }
    _seen = std::move(seen);
    _seenAt = clock;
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
