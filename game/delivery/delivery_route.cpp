/*
 * Turns authored nodes into the line the truck steers along and into the paths of pooled traffic
 * cars. MainRoute builds the truck's line on first use, and GetWaypointPositon reads points from
 * it. SimulateTraffic caches the traffic paths, warms the pools and then starts the spawning
 * routines, which end once the truck has passed the crowd or when OnTriggerEntered sees the truck.
 * Both kinds of path are kept after their first computation, so nodes moved later are not followed
 * unless Refresh runs for the truck's line.
 */
#include "game/delivery/delivery_route.h"

#include <algorithm>

#include "engine/collision/collider.h"
#include "engine/tween/tweens.h"
#include "game/delivery/chaikin_curve.h"
#include "game/delivery/checkpoint.h"
#include "game/delivery/delivery_truck.h"
#include "game/delivery/traffic_car.h"
#include "game/factory/factory_manager.h"
#include "game/util/behaviour_extensions.h"
#include "game/util/randomizer.h"

namespace game {
namespace {

// Without a factory manager the answer is no, so traffic keeps running.
bool HasTruckPassedCrowd() {
    const FactoryManager* factory = FactoryManager::Instance();
    return factory != nullptr && factory->HasPassedCrowdCheckpoint();
}

}  // namespace

// Copies the authored fields and leaves out the computed routes, the cached traffic paths and the
// routine handles. A copy therefore computes its paths from its own node references and holds no
// handle to a routine of the original.
DeliveryRoute::DeliveryRoute(const DeliveryRoute& other)
    : engine::Component(other),
      _routeWaypoints(other._routeWaypoints),
      _smoothPath(other._smoothPath),
      _smoothingLevel(other._smoothingLevel),
      _maxRouteOffset(other._maxRouteOffset),
      _trafficCarsMainRoad(other._trafficCarsMainRoad),
      _hasCrossroad(other._hasCrossroad),
      _crossroadPathRight(other._crossroadPathRight),
      _crossroadPathLeft(other._crossroadPathLeft),
      _trafficCarsTemplates(other._trafficCarsTemplates),
      _checkpoints(other._checkpoints),
      _drawGizmos(other._drawGizmos) {}

// Null means the level has no waypoints. An empty _route marks the line as not built yet; the
// returned pointer refers to a member, so a later Refresh changes what it shows.
const std::vector<engine::Vec3>* DeliveryRoute::MainRoute() {
    if (_routeWaypoints.empty()) {
        return nullptr;
    }
    if (_route.empty()) {
        Refresh();
    }
    return _smoothPath ? &_smoothedRoute : &_route;
}

engine::Vec3 DeliveryRoute::SpawnPoint() const {
    if (_routeWaypoints.empty() || !_routeWaypoints.front()) {
        return Node().Position();
    }
    return _routeWaypoints.front()->Position();
}

// waypointIndex counts points of MainRoute(), so smoothed points when _smoothPath is on. Both
// inputs are clamped: with ten points and _maxRouteOffset 2, index 12 takes point 9 and offset -5
// becomes -2. std::clamp needs _maxRouteOffset to be zero or more.
engine::Vec3 DeliveryRoute::GetWaypointPositon(int waypointIndex, float currentOffset) {
    const std::vector<engine::Vec3>* route = MainRoute();
    if (route == nullptr || route->empty()) {
        return Node().Position();
    }
    const float offset = std::clamp(currentOffset, -_maxRouteOffset, _maxRouteOffset);
    const int last = static_cast<int>(route->size()) - 1;
    const engine::Vec3 waypoint = (*route)[static_cast<size_t>(std::clamp(waypointIndex, 0, last))];
    // One lateral axis for the whole level: templates point their forward axis across the road.
    return waypoint + offset * Node().Forward();
}

void DeliveryRoute::InitLevel() {
    for (const engine::Ref<Checkpoint>& checkpoint : _checkpoints) {
        if (checkpoint) {
            checkpoint->HideCheckpointUI();
        }
    }
}

void DeliveryRoute::InitCheckpoints() {
    for (const engine::Ref<Checkpoint>& checkpoint : _checkpoints) {
        if (checkpoint) {
            checkpoint->Init();
        }
    }
}

void DeliveryRoute::SimulateTraffic() {
    // The routines read the cached paths, so these must be filled before the first car drives.
    CacheTrafficPaths();
    _traffic = StartRoutine(SimulateTrafficRoutine());
    if (_hasCrossroad) {
        SpawnCarsCrossingCrossroad();
    }
}

void DeliveryRoute::SpawnCarsCrossingCrossroad() {
    CacheTrafficPaths();
    _crossroad = StartRoutine(SpawnCarsCrossingCrossroadRoutine());
}

void DeliveryRoute::StopTraffic() {
    if (!_traffic.IsEmpty()) {
        StopRoutine(_traffic);
        _traffic.Clear();
    }
}

void DeliveryRoute::ResetCrossroad() {
    if (!_crossroad.IsEmpty()) {
        StopRoutine(_crossroad);
        _crossroad.Clear();
    }
}

void DeliveryRoute::OnTriggerEntered(const engine::TriggerContact& contact) {
    engine::Collider& other = contact.other;
    if (DeliveryTruck* truck = DeliveryTruck::FromCollider(other)) {
        truck->FinishCarDelivery();
        StopTraffic();
        ResetCrossroad();
    }
}

void DeliveryRoute::Refresh() {
    _route = BehaviourExtensions::Positions(_routeWaypoints);
    // The smoothed line depends only on the positions, so it is made once per refresh instead of
    // on every steering computation.
    _smoothedRoute = _smoothPath ? ChaikinCurve::SmoothPath(_route, _smoothingLevel)
                                 : std::vector<engine::Vec3>{};
}

engine::Routine DeliveryRoute::SimulateTrafficRoutine() {
    while (!HasTruckPassedCrowd()) {
        TrafficCar* car = TakeTrafficCar();
        const bool positiveLane = Randomizer::GetRandomDecision();
        if (car != nullptr) {
            car->Drive(positiveLane ? _mainRoadPositiveLane : _mainRoadNegativeLane);
        }
        // Waits even when no template was found, so the loop gives up control on every pass. The
        // crowd check comes again only after this wait.
        co_await engine::WaitSeconds{Randomizer::GetRandomNumber(MIN_TRAFFIC_CAR_SPWAN_INTERVAL,
                                                                 MAX_TRAFFIC_CAR_SPWAN_INTERVAL)};
    }
}

engine::Routine DeliveryRoute::SpawnCarsCrossingCrossroadRoutine() {
    while (!HasTruckPassedCrowd()) {
        TrafficCar* car = TakeTrafficCar();
        const bool fromLeft = Randomizer::GetRandomDecision();
        if (car != nullptr) {
            car->Drive(fromLeft ? _crossroadFromLeft : _crossroadFromRight);
        }
        co_await engine::WaitSeconds{Randomizer::GetRandomNumber(MIN_CROSSROAD_SPAWN_INTERVAL,
                                                                 MAX_CROSSROAD_SPAWN_INTERVAL)};
    }
}

TrafficCar* DeliveryRoute::TakeTrafficCar() {
    const engine::Ref<TrafficCar> carTemplate = Randomizer::GetRandomElement(_trafficCarsTemplates);
    if (!carTemplate) {
        return nullptr;
    }
    return &carTemplate->GetPooledInstance<TrafficCar>();
}

std::vector<engine::Vec3> DeliveryRoute::MainRoadTrafficPath(float laneOffset) const {
    std::vector<engine::Vec3> path = BehaviourExtensions::Positions(_trafficCarsMainRoad);
    // The first two points are shared by both lanes, so every car enters the road the same way.
    const engine::Vec3 shift = laneOffset * Node().Forward();
    // With five points and an offset of 2, points 2, 3 and 4 move 2 along the forward axis; for
    // the other lane they move 2 the opposite way.
    for (size_t i = 2; i < path.size(); ++i) {
        path[i] += shift;
    }
    return path;
}

void DeliveryRoute::CacheTrafficPaths() {
    // The route's nodes stand still for as long as the level lasts.
    if (_trafficPathsCached) {
        return;
    }
    _trafficPathsCached = true;
    _mainRoadPositiveLane = MainRoadTrafficPath(_maxRouteOffset);
    _mainRoadNegativeLane = MainRoadTrafficPath(-_maxRouteOffset);
    _crossroadFromLeft = BehaviourExtensions::Positions(_crossroadPathLeft);
    _crossroadFromRight = BehaviourExtensions::Positions(_crossroadPathRight);
    // Comes last, because the pool sizes are worked out from the lengths of the four paths above.
    WarmTrafficPools();
}

void DeliveryRoute::WarmTrafficPools() {
    const auto length = [](const std::vector<engine::Vec3>& path) {
        return path.empty()
                   ? 0.0f
                   : engine::Tweens::PathLength(path.front(), path, engine::PathType::CatmullRom,
                                                BehaviourExtensions::PATH_RESOLUTION);
    };
    const float mainRoad = std::max(length(_mainRoadPositiveLane), length(_mainRoadNegativeLane));
    const float crossroad =
        _hasCrossroad ? std::max(length(_crossroadFromLeft), length(_crossroadFromRight)) : 0.0f;
    // A spawner that sends a car every `interval` seconds at the soonest has at most this many
    // of a path that takes `seconds` on the road (the next one leaves before the first is back).
    const auto onRoad = [](float seconds, float interval) {
        // For instance, a 30 second drive with a car every 4 seconds gives 7.5, cut to 7, plus 1
        // for the car just leaving: 8. An empty path has length 0 and needs none.
        return seconds > 0.0f ? static_cast<size_t>(seconds / interval) + 1 : 0;
    };
    size_t mostOnRoad = 0;
    for (const engine::Ref<TrafficCar>& carTemplate : _trafficCarsTemplates) {
        if (!carTemplate || carTemplate->Speed() <= 0.0f) {
            continue;
        }
        const float speed = carTemplate->Speed();
        // Each template is sized as if every random draw picked it, since nothing limits repeats.
        const size_t cars = onRoad(mainRoad / speed, MIN_TRAFFIC_CAR_SPWAN_INTERVAL) +
                            onRoad(crossroad / speed, MIN_CROSSROAD_SPAWN_INTERVAL);
        carTemplate->WarmPool(cars);
        // The maximum, not the sum: the spawners' intervals cap the cars on the road whichever
        // templates are drawn, so the slowest template sets the bound.
        mostOnRoad = std::max(mostOnRoad, cars);
    }
    // Their drives' paths too.
    const size_t waypoints = std::max({_mainRoadPositiveLane.size(), _mainRoadNegativeLane.size(),
                                       _crossroadFromLeft.size(), _crossroadFromRight.size()});
    engine::Tweens::ReservePaths(mostOnRoad, waypoints, engine::PathType::CatmullRom,
                                 BehaviourExtensions::PATH_RESOLUTION);
}

}  // namespace game
