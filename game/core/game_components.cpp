#include "game/core/game_components.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry&) {}

}  // namespace game
