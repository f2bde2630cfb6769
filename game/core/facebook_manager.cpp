#include "game/core/facebook_manager.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void FacebookManager::Awake() {}
void FacebookManager::OnDestroy() {}
void FacebookManager::InitCallback() {}
void FacebookManager::OnApplicationPause(bool paused) {}

}  // namespace game
