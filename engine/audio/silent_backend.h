// The backend of headless runs and tests: no device, the same mixing. Each frame it mixes the
// frame's real time worth of samples on the game's thread (commands applied, voices advanced and
// freed, the master gain and the clamp) into a buffer nobody hears, and keeps figures of what it
// mixed: how many samples, and the loudest one, so that a test can tell silence from sound. The
// clips' start counts (SoundClip::VoicesStarted) tell which sounds were played.
//
// Unmetered (a headless run of the game, where nothing reads the levels) it moves the mixer on
// by the same samples without computing them (Mixer::Skip): voices start, end, glide and are
// counted as when metered, and Loudest stays 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/audio/audio_backend.h"

namespace engine {

class SilentBackend : public AudioBackend {
public:
    static constexpr size_t CHUNK_FRAMES = 1024;

    enum class Levels { Metered, Unmetered };
    explicit SilentBackend(Levels levels = Levels::Metered) : _levels(levels) {}

    const char* Name() const override { return "silent"; }
    bool Start(Mixer& mixer, std::string& error) override;
    void Stop() override { _mixer = nullptr; }
    void SetPaused(bool paused) override { _paused = paused; }
    // Mixes `unscaledDeltaTime` seconds (fractions of a sample carry over to the next frame);
    // nothing while paused or stopped.
    void Update(float unscaledDeltaTime) override;
    float LatencySeconds() const override { return 0.0f; }

    // Mixes `frames` samples now, paused or not (0 applies the queued commands only).
    void Advance(size_t frames);

    bool IsRunning() const { return _mixer != nullptr; }
    bool IsPaused() const { return _paused; }
    uint64_t FramesMixed() const { return _framesMixed; }
    // The largest magnitude mixed since the last ResetLoudest, 0 to 1.
    float Loudest() const { return _loudest; }
    void ResetLoudest() { _loudest = 0.0f; }

private:
    Levels _levels;
    Mixer* _mixer = nullptr;
    bool _paused = false;
    double _carry = 0.0;
    uint64_t _framesMixed = 0;
    float _loudest = 0.0f;
    std::array<float, CHUNK_FRAMES> _buffer{};
};

}  // namespace engine
