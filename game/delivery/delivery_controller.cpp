#include "game/delivery/delivery_controller.h"

#include <cstdlib>

#include "game/delivery/delivery_route.h"
#include "game/delivery/delivery_truck.h"
#include "game/delivery/swipe_detector.h"
#include "game/factory/car.h"

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void DeliveryController::InitDeliveryTruck(DeliveryRoute& currentDeliveryRoute) {}
void DeliveryController::HideTruck() {}
void DeliveryController::SimulateTraffic() {}
std::vector<engine::Ref<engine::SceneNode>> DeliveryController::GetProducedCarPath(int carToLoad) {
    return {};
}
void DeliveryController::LoadProducedCar(Car& carToLoad, int carIndex) {}
void DeliveryController::StartCarsDelivery() {}
void DeliveryController::RestartDelivery() {}
int64_t DeliveryController::GetObstacleAndBoosterCarsPrice(float factor) {
    return {};
}
engine::Routine DeliveryController::SetStartDeliveryButtonStateRoutine() {
    return {};
}
void DeliveryController::Awake() {}

}  // namespace game
