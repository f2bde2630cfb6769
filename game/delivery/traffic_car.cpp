#include "game/delivery/traffic_car.h"

#include <cstdlib>

#include "game/delivery/delivery_truck.h"

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void TrafficCar::Drive(const std::vector<engine::Vec3>& path) {}
void TrafficCar::ReturnToPool() {}
void TrafficCar::OnDeliveryTruckHit(DeliveryTruck& deliveryTruck) {}
void TrafficCar::OnTriggerEntered(const engine::TriggerContact& contact) {}
void TrafficCar::RotateWheels() {}
void TrafficCar::StopRotateWheels() {}

}  // namespace game
