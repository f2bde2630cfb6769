#include "game/factory/workstation.h"

#include <cstdlib>

#include "game/factory/car_part_button.h"
#include "game/factory/robotic_arm.h"
#include "game/factory/workstation_visuals.h"

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void Workstation::Init(int currentLevel) {}
int64_t Workstation::GetUpgradeCost() const {
    return {};
}
void Workstation::UpgradeWorkstation() {}
Workstation& Workstation::Select() {
    std::abort();
}
void Workstation::Unselect() {}
void Workstation::AssemblyPart() {}
float Workstation::GetCarPriceMultiplier() const {
    return {};
}
void Workstation::ResetWorkstation() {}
void Workstation::OverrideAnimationBaseOnCarType(BodyType carType) {}
bool Workstation::IsWorking() const {
    return {};
}
RoboticArm* Workstation::MainArm() const {
    return {};
}
RoboticArm* Workstation::SecondaryArm() const {
    return {};
}
void Workstation::Awake() {}
void Workstation::OnDestroy() {}
void Workstation::InitRoboticArm(int partIndex) {}
void Workstation::SetZoneEffect(bool on) {}
void Workstation::ApplyMaterial() {}

void Workstation::OnTapped(const engine::TapHit& hit) {}

}  // namespace game
