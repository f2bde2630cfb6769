#include "game/factory/factory_manager.h"

#include <cstdlib>

#include "game/delivery/crowd_controller.h"
#include "game/factory/car.h"
#include "game/factory/cars_data.h"
#include "game/factory/workstation.h"

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void FactoryManager::StartNewProduction() {}
bool FactoryManager::CanAssemblyPart() const {
    return {};
}
void FactoryManager::MountBody(int bodyIndex) {}
void FactoryManager::MountWheels(int wheelsIndex, bool mountRearWheels) {}
void FactoryManager::MountEngine(int engineIndex) {}
void FactoryManager::TransportCarToNextWorkstation() {}
int64_t FactoryManager::GetCurrentCarPrice(float damage) const {
    return {};
}
void FactoryManager::ResetFactory() {}
void FactoryManager::InitWorkstationData(const std::vector<int32_t>* levels) {}
std::vector<int32_t> FactoryManager::GetWorkstationLevels() const {
    return {};
}
void FactoryManager::InitCrowd() {}
void FactoryManager::ResetCrowd() {}
void FactoryManager::ClearCrowd() {}
bool FactoryManager::HasPassedCrowdCheckpoint() const {
    return {};
}
void FactoryManager::Awake() {}
void FactoryManager::OnDestroy() {}
void FactoryManager::RefreshWorkstations(Workstation& selectedWorkstation) {}
void FactoryManager::RecalculateCurrentCarBasePrice() {}
void FactoryManager::TransportCurrentCar(const std::vector<engine::Vec3>& path) {}
void FactoryManager::InitProducedCars() {}
engine::Routine FactoryManager::TransportProducedCars(std::vector<engine::Vec3> assemblyLinePath,
                                                      float speed) {
    return {};
}
std::vector<engine::Vec3> FactoryManager::GetProducedCarPath(
    const std::vector<engine::Vec3>& assemblyLinePath, int car) {
    return {};
}
AssemblyLineStagePath FactoryManager::StagePath(AssemblyLineStage stage) const {
    return {};
}

}  // namespace game
