// One decoded sound: 16-bit mono samples at their own rate, kept for the life of the sound bank.
// The samples never change once the clip exists, so the mixer reads them from its own thread
// without a lock; the only thing that changes is the count of voices started, an atomic the mixer
// bumps and the game reads (how tests see that an event played its sound).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SoundClip {
public:
    SoundClip(std::string name, int sampleRate, std::vector<int16_t> samples);
    SoundClip(const SoundClip&) = delete;
    SoundClip& operator=(const SoundClip&) = delete;

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    const std::vector<int16_t>& Samples() const { return _samples; }
    size_t FrameCount() const { return _samples.size(); }
    double Seconds() const;
    size_t Bytes() const { return _samples.size() * sizeof(int16_t); }

    // Voices of this clip the mixer has started, from any backend, since the clip was made.
    uint32_t VoicesStarted() const { return _voicesStarted.load(std::memory_order_relaxed); }
    // Called by the mixer (its thread) each time a voice of this clip starts.
    void CountVoiceStarted() const { _voicesStarted.fetch_add(1, std::memory_order_relaxed); }

private:
    std::string _name;
    int _sampleRate;
    std::vector<int16_t> _samples;
    mutable std::atomic<uint32_t> _voicesStarted{0};
};

}  // namespace engine
