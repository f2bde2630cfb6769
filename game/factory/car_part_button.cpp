#include "game/factory/car_part_button.h"

#include <cstdlib>

#include "game/factory/workstation.h"

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void CarPartButton::InitButton(Workstation& workstation) {}
void CarPartButton::Awake() {}
void CarPartButton::TryAssemblyPart() {}

void CarPartButton::OnTapped(const engine::TapHit& hit) {}

}  // namespace game
