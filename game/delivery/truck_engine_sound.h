// The truck's engine, heard while it drives: the starter as the drive begins, then the engine loop
// fading in, higher and louder with the throttle (so it runs down as the truck stops), and gone
// when the truck stops driving, is hidden or is destroyed. Sits on the truck's node beside its
// DeliveryTruck.
#pragma once

#include <string_view>

#include "engine/audio/voice_handle.h"
#include "engine/core/unshared.h"
#include "engine/scene/component.h"

namespace game {

class DeliveryTruck;

class TruckEngineSound : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "TruckEngineSound";
    // The loop's speed and level from a standing engine (throttle 0) to full throttle.
    static constexpr float IDLE_PITCH = 0.8f;
    static constexpr float FULL_PITCH = 1.35f;
    static constexpr float IDLE_LEVEL = 0.45f;
    static constexpr float FULL_LEVEL = 1.0f;
    // The loop comes in under the starter over this long.
    static constexpr float FADE_IN_SECONDS = 0.6f;

    template <class V>
    void VisitFields(V&) {}

    static float PitchFor(float throttle);
    // Of the engine sound's own level.
    static float LevelFor(float throttle);

    bool IsRunning() const { return *_running; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void StartEngine();
    void StopEngine();

    DeliveryTruck* _truck = nullptr;
    // Running even without a loop to hear (no engine sound): the starter plays once per drive.
    engine::Unshared<bool> _running;
    engine::Unshared<engine::VoiceHandle> _loop;
    float _runningSeconds = 0.0f;
};

}  // namespace game
