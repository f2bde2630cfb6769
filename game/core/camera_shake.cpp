#include "game/core/camera_shake.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void CameraShake::ShakeCamera(float intensity, float time) {}
void CameraShake::Awake() {}
void CameraShake::Update() {}

}  // namespace game
