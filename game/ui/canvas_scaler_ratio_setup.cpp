#include "game/ui/canvas_scaler_ratio_setup.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void CanvasScalerRatioSetup::Awake() {}

}  // namespace game
