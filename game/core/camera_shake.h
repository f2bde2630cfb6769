// Shakes the virtual camera on its own node: the camera's noise gain jumps to the given intensity
// and fades linearly to exactly 0 over the given time. A new shake restarts at full intensity.
#pragma once

#include <string_view>

#include "engine/camera/virtual_camera.h"
#include "engine/scene/component.h"

namespace game {

class CameraShake : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "CameraShake";

    template <class V>
    void VisitFields(V&) {}

    void ShakeCamera(float intensity, float time);

    float ShakeTimer() const { return shakeTimer; }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::VirtualCamera> virtualCamera;
    float shakeTimer = 0.0f;
    float shakeTimerTotal = 0.0f;
    float startingIntensity = 0.0f;
};

}  // namespace game
