// Listens to a test engine's sound: loads the game's sounds (assets/sounds) into its audio system,
// which mixes on the silent backend, and tells which sounds the mixer has started and how loud the
// mix has been.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "engine/audio/audio_system.h"
#include "engine/audio/silent_backend.h"
#include "engine/runtime/engine.h"

namespace fixtures {

class SoundEar {
public:
    explicit SoundEar(engine::Engine& engine) : audio(engine.Audio()) {
        if (audio.Sounds().Count() == 0) {
            audio.Sounds().LoadFolder(CARFACTORY_ASSETS_DIR "/sounds");
        }
        EXPECT_GT(audio.Sounds().Count(), 0u) << "the game's sounds did not load";
    }

    // Voices of `sound` started so far, plays still queued included.
    uint32_t Plays(std::string_view sound) {
        Silent().Advance(0);
        return audio.Plays(sound);
    }
    // The loudest sample mixed since the last call, 0 to 1.
    float Loudness() {
        const float loudest = Silent().Loudest();
        Silent().ResetLoudest();
        return loudest;
    }
    engine::SilentBackend& Silent() {
        return dynamic_cast<engine::SilentBackend&>(audio.Backend());
    }

    engine::AudioSystem& audio;
};

}  // namespace fixtures
