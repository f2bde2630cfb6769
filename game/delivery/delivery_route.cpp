#include "game/delivery/delivery_route.h"

#include <cstdlib>

#include "game/delivery/checkpoint.h"
#include "game/delivery/traffic_car.h"

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

DeliveryRoute::DeliveryRoute(const DeliveryRoute& other) : engine::Component(other) {}
const std::vector<engine::Vec3>* DeliveryRoute::MainRoute() {
    return {};
}
engine::Vec3 DeliveryRoute::SpawnPoint() const {
    return {};
}
engine::Vec3 DeliveryRoute::GetWaypointPositon(int waypointIndex, float currentOffset) {
    return {};
}
void DeliveryRoute::InitLevel() {}
void DeliveryRoute::InitCheckpoints() {}
void DeliveryRoute::SimulateTraffic() {}
void DeliveryRoute::SpawnCarsCrossingCrossroad() {}
void DeliveryRoute::StopTraffic() {}
void DeliveryRoute::ResetCrossroad() {}
void DeliveryRoute::OnTriggerEntered(const engine::TriggerContact& contact) {}
void DeliveryRoute::Refresh() {}
engine::Routine DeliveryRoute::SimulateTrafficRoutine() {
    return {};
}
engine::Routine DeliveryRoute::SpawnCarsCrossingCrossroadRoutine() {
    return {};
}
std::vector<engine::Vec3> DeliveryRoute::MainRoadTrafficPath(float laneOffset) const {
    return {};
}
std::vector<engine::Vec3> DeliveryRoute::Positions(
    const std::vector<engine::Ref<engine::SceneNode>>& nodes) {
    return {};
}

}  // namespace game
