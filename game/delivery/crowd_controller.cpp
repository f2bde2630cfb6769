#include "game/delivery/crowd_controller.h"

#include <cstdlib>

#include "game/delivery/citizen.h"

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void CrowdController::SpawnCrowd() {}
void CrowdController::SpawnCitiziensInFirstLine() {}
void CrowdController::SpawnCitiziensInSecondLine() {}
void CrowdController::ResetCrowd() {}
void CrowdController::ClearCrowd() {}
void CrowdController::OnTriggerEntered(const engine::TriggerContact& contact) {}
void CrowdController::SpawnCitizen(engine::Vec3 basePosition, int pointIndex) {}
void CrowdController::StartCheeringAll() {}
void CrowdController::StartDiscouragingAll() {}
engine::Routine CrowdController::StartCheering() {
    return {};
}
engine::Routine CrowdController::StartDiscouraging() {
    return {};
}
void CrowdController::StopWave() {}

}  // namespace game
