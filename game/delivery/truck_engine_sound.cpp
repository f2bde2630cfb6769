/*
 * Switches the engine sound on and off from Update as the truck's driving state changes. While a
 * loop handle is held, each frame sets its level and pitch anew from the throttle. OnDisable ends
 * the sound through the same StopEngine.
 */
#include "game/delivery/truck_engine_sound.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_node.h"
#include "game/core/game_sounds.h"
#include "game/delivery/delivery_truck.h"

namespace game {

// Half throttle gives 0.8 + 0.55 * 0.5 = 1.075; values outside 0 to 1 are clamped.
float TruckEngineSound::PitchFor(float throttle) {
    return IDLE_PITCH + (FULL_PITCH - IDLE_PITCH) * std::clamp(throttle, 0.0f, 1.0f);
}

float TruckEngineSound::LevelFor(float throttle) {
    return IDLE_LEVEL + (FULL_LEVEL - IDLE_LEVEL) * std::clamp(throttle, 0.0f, 1.0f);
}

void TruckEngineSound::Awake() {
    _truck = Node().GetComponent<DeliveryTruck>();
}

void TruckEngineSound::Update() {
    const bool driving = _truck != nullptr && _truck->IsDriving();
    if (driving && !*_running) {
        StartEngine();
    } else if (!driving && *_running) {
        StopEngine();
    }
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    // A held handle also means _truck is not null: it is set only while driving, and StopEngine
    // above has cleared it otherwise.
    if (!*_loop || audio == nullptr) {
        return;
    }
    const engine::Scene* scene = GetScene();
    _runningSeconds += scene != nullptr ? scene->GetTime().DeltaTime() : 0.0f;
    // Rises linearly: 0.3 s into the loop the factor is 0.5.
    const float fadeIn = std::min(1.0f, _runningSeconds / FADE_IN_SECONDS);
    const float throttle = _truck->Throttle();
    audio->Adjust(*_loop, GameSounds::Level(GameSounds::ENGINE) * LevelFor(throttle) * fadeIn,
                  PitchFor(throttle));
}

void TruckEngineSound::OnDisable() {
    StopEngine();
}

void TruckEngineSound::StartEngine() {
    GameSounds::Play(GameSounds::TRUCK_START);
    _running = true;
    _runningSeconds = 0.0f;
    if (engine::AudioSystem* audio = engine::AudioSystem::Current()) {
        _loop = audio->Loop(GameSounds::ENGINE, 0.0f, PitchFor(0.0f));
    }
}

void TruckEngineSound::StopEngine() {
    if (engine::AudioSystem* audio = engine::AudioSystem::Current(); audio != nullptr && *_loop) {
        audio->Stop(*_loop, FADE_IN_SECONDS / 2.0f);
    }
    // Reset even without audio, so the next drive plays the starter again.
    _running = false;
    _loop = engine::VoiceHandle{};
}

}  // namespace game
