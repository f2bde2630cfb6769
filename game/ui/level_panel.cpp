#include "game/ui/level_panel.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void LevelPanel::RefreshLevelText() {}

}  // namespace game
