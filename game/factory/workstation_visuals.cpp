#include "game/factory/workstation_visuals.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void WorkstationVisuals::Init(int level) {}
void WorkstationVisuals::Refesh(int level) {}
void WorkstationVisuals::Setup() {}

}  // namespace game
