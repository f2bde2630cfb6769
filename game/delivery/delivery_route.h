// One level's route, the root of a level template: the drivable line (optionally smoothed), the
// lateral band and the spawn point, the checkpoints, the traffic set-up and its two routines, and
// the finish, a trigger volume on its own node that ends the drive.
#pragma once

#include <string_view>
#include <vector>

#include "engine/collision/trigger_listener.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_node.h"

namespace game {

class Checkpoint;
class TrafficCar;

class DeliveryRoute : public engine::Component, public engine::TriggerListener {
public:
    static constexpr std::string_view TYPE_NAME = "DeliveryRoute";
    static constexpr float MIN_TRAFFIC_CAR_SPWAN_INTERVAL = 3.0f;
    static constexpr float MAX_TRAFFIC_CAR_SPWAN_INTERVAL = 5.0f;
    static constexpr float MIN_CROSSROAD_SPAWN_INTERVAL = 1.5f;
    static constexpr float MAX_CROSSROAD_SPAWN_INTERVAL = 2.5f;

    DeliveryRoute() = default;
    // A copy starts with no cached line and no running traffic.
    DeliveryRoute(const DeliveryRoute& other);

    template <class V>
    void VisitFields(V& v) {
        v("_routeWaypoints", _routeWaypoints);
        v("_smoothPath", _smoothPath);
        v("_smoothingLevel", _smoothingLevel);
        v("_maxRouteOffset", _maxRouteOffset);
        v("_trafficCarsMainRoad", _trafficCarsMainRoad);
        v("_hasCrossroad", _hasCrossroad);
        v("_crossroadPathRight", _crossroadPathRight);
        v("_crossroadPathLeft", _crossroadPathLeft);
        v("_trafficCarsTemplates", _trafficCarsTemplates);
        v("_checkpoints", _checkpoints);
        v("_drawGizmos", _drawGizmos);
    }

    float MaxRouteOffset() const { return _maxRouteOffset; }
    // The drivable line; null without waypoints. Smoothed lines are cached with the positions.
    const std::vector<engine::Vec3>* MainRoute();
    engine::Vec3 SpawnPoint() const;
    engine::Vec3 GetWaypointPositon(int waypointIndex, float currentOffset);
    void InitLevel();
    void InitCheckpoints();
    void SimulateTraffic();
    void SpawnCarsCrossingCrossroad();
    void StopTraffic();
    void ResetCrossroad();
    const std::vector<engine::Ref<Checkpoint>>& Checkpoints() const { return _checkpoints; }
    bool HasCrossroad() const { return _hasCrossroad; }

    void OnTriggerEntered(const engine::TriggerContact& contact) override;

private:
    void Refresh();
    engine::Routine SimulateTrafficRoutine();
    engine::Routine SpawnCarsCrossingCrossroadRoutine();
    // A pooled car of a random template; null when the level has no templates.
    TrafficCar* TakeTrafficCar();
    std::vector<engine::Vec3> MainRoadTrafficPath(float laneOffset) const;
    // Makes the traffic's paths and fills the cars' pools once, so that spawning a car allocates
    // nothing.
    void CacheTrafficPaths();
    // Fills each traffic template's pool with as many cars as can be on the road at once were
    // every car of that template, so that no car is made during the drive.
    void WarmTrafficPools();

    std::vector<engine::Ref<engine::SceneNode>> _routeWaypoints;
    bool _smoothPath = false;
    int _smoothingLevel = 1;
    float _maxRouteOffset = 0.0f;
    std::vector<engine::Ref<engine::SceneNode>> _trafficCarsMainRoad;
    bool _hasCrossroad = false;
    std::vector<engine::Ref<engine::SceneNode>> _crossroadPathRight;
    std::vector<engine::Ref<engine::SceneNode>> _crossroadPathLeft;
    std::vector<engine::Ref<TrafficCar>> _trafficCarsTemplates;
    std::vector<engine::Ref<Checkpoint>> _checkpoints;
    bool _drawGizmos = false;

    std::vector<engine::Vec3> _route;
    std::vector<engine::Vec3> _smoothedRoute;
    // The traffic's paths: the main road at +_maxRouteOffset and at -_maxRouteOffset, and the
    // crossroad from either side.
    bool _trafficPathsCached = false;
    std::vector<engine::Vec3> _mainRoadPositiveLane;
    std::vector<engine::Vec3> _mainRoadNegativeLane;
    std::vector<engine::Vec3> _crossroadFromLeft;
    std::vector<engine::Vec3> _crossroadFromRight;
    engine::RoutineHandle _traffic;
    engine::RoutineHandle _crossroad;
};

}  // namespace game
