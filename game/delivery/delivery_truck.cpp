#include "game/delivery/delivery_truck.h"

#include <cstdlib>

#include "game/delivery/citizen.h"
#include "game/delivery/delivery_route.h"
#include "game/factory/car.h"
#include "game/ui/delivery_truck_ui.h"

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void DeliveryTruck::Init(DeliveryRoute& deliveryRoute) {}
void DeliveryTruck::StartDrive() {}
void DeliveryTruck::SetCurrenOffset(float horizontal) {}
void DeliveryTruck::SimulateTraffic() {}
void DeliveryTruck::DamageTruck(float damage) {}
void DeliveryTruck::RepairTruck(float repairAmount) {}
std::vector<engine::Ref<engine::SceneNode>> DeliveryTruck::GetProducedCarPath(int carToLoad) const {
    return {};
}
void DeliveryTruck::LoadProducedCar(Car& producedCar, int carIndex) {}
bool DeliveryTruck::IsLastCarLoaded(int carsCount) const {
    return {};
}
int64_t DeliveryTruck::GetObstacleAndBoosterCarsPrice(float factor) const {
    return {};
}
engine::SceneNode* DeliveryTruck::GetCustomerSpot() const {
    return {};
}
void DeliveryTruck::FinishCarDelivery() {}
void DeliveryTruck::RestartDelivery() {}
int64_t DeliveryTruck::GetTotalIncome() const {
    return {};
}
void DeliveryTruck::Awake() {}
void DeliveryTruck::Update() {}
void DeliveryTruck::FixedUpdate() {}
void DeliveryTruck::Drive() {}
void DeliveryTruck::SteerSimple() {}
void DeliveryTruck::Steer() {}
void DeliveryTruck::Accelerate() {}
void DeliveryTruck::AntiRoll() {}
void DeliveryTruck::ApplyAntiRoll(engine::WheelCollider& left, engine::WheelCollider& right) {}
void DeliveryTruck::Break() {}
void DeliveryTruck::ReleaseBreak() {}
float DeliveryTruck::GetSteerAngle() {
    return {};
}
void DeliveryTruck::SetCurrentWaypoint() {}
void DeliveryTruck::SetTargetPosition() {}
void DeliveryTruck::ResetCarSettings(bool resetVelocity) {}
void DeliveryTruck::UpdateWheelPoses() {}
void DeliveryTruck::UpdateWheelPose(engine::WheelCollider* collider, engine::SceneNode* wheel) {}
int DeliveryTruck::DamageLevel() const {
    return {};
}
void DeliveryTruck::UpdateTruckVisuals() {}
void DeliveryTruck::RefreshParticles() {}
void DeliveryTruck::ShowSmokeEffect() {}
void DeliveryTruck::HideSmokeEffect() {}
void DeliveryTruck::ShowFireEffect() {}
void DeliveryTruck::HideFireEffect() {}
void DeliveryTruck::UpdateTransportedCarsVisuals() {}
void DeliveryTruck::StopTruck() {}
void DeliveryTruck::InitTruckUI() {}
void DeliveryTruck::RefreshTruckUI() {}
void DeliveryTruck::HideTruckUI() {}
void DeliveryTruck::SetupLowerPlatform(bool state) {}
void DeliveryTruck::ClearTransportedCars() {}
engine::Routine DeliveryTruck::StartSellingCars() {
    return {};
}
void DeliveryTruck::InitCustomersQueque() {}
engine::Vec3 DeliveryTruck::QueuePlace(int index) const {
    return {};
}
void DeliveryTruck::ShowSellingCarsAnimation(int64_t totalIncome) {}
void DeliveryTruck::AnimateCarToQueque(Car& car, bool isLast, int64_t totalIncome) {}
void DeliveryTruck::AnimateQueue(Car& car) {}
void DeliveryTruck::DriveAway(Car& car) {}

}  // namespace game
