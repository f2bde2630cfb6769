#include "game/factory/car.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void Car::Init(engine::Vec3 position, engine::Quat rotation) {}
void Car::OpenHood() {}
void Car::UpdateCarVisuals(float damage) {}
void Car::MountEngine() {}
void Car::MountWheels(const WheelsData& wheels, bool mountRearWheels) {}
void Car::OnDestroy() {}
void Car::CloseHood() {}
void Car::RotateWheels() {}
void Car::StopRotateWheels() {}
void Car::AddWheelAnimation(engine::SceneNode& wheel) {}
void Car::OnWaypointChanged(int waypoint) {}

}  // namespace game
