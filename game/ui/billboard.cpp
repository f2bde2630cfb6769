#include "game/ui/billboard.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void Billboard::UpdateBilboard() {}
void Billboard::Awake() {}
void Billboard::Start() {}
void Billboard::LateUpdate() {}
void Billboard::FaceCamera() {}
void Billboard::TrySetCamera() {}

}  // namespace game
