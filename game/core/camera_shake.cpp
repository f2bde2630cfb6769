/*
 * Drives the virtual camera's noise gain from a countdown: ShakeCamera sets the gain and arms the
 * timer, and Update lowers the gain in proportion to the time left.
 */
#include "game/core/camera_shake.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_node.h"

namespace game {

void CameraShake::Awake() {
    virtualCamera = Node().GetComponent<engine::VirtualCamera>();
}

void CameraShake::ShakeCamera(float intensity, float time) {
    if (engine::VirtualCamera* camera = virtualCamera.Get()) {
        camera->SetNoiseAmplitudeGain(intensity);
    }
    shakeTimer = time;
    shakeTimerTotal = time;
    startingIntensity = intensity;
}

void CameraShake::Update() {
    if (shakeTimer <= 0.0f) {
        return;
    }
    shakeTimer -= GetScene()->GetTime().DeltaTime();
    engine::VirtualCamera* camera = virtualCamera.Get();
    if (camera == nullptr) {
        return;
    }
    // The timer was above 0 on entry, so the total it was armed with is too and the division is
    // sound. With intensity 3 over 0.3 s, 0.1 s left gives a gain of 1.
    const float left = std::clamp(shakeTimer / shakeTimerTotal, 0.0f, 1.0f);
    // Linear fade to rest; the last frame lands on exactly 0 rather than a tiny remainder.
    camera->SetNoiseAmplitudeGain(shakeTimer > 0.0f ? startingIntensity * left : 0.0f);
}

}  // namespace game
