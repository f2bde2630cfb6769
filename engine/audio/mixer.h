// The software mixer: up to a fixed number of voices at once, each a clip played from the start at
// its own volume and pitch (pitch by resampling: a pitch of 2 reads the clip twice as fast, with
// linear interpolation between its samples), summed, scaled by the master gain and clamped into
// one mono stream at the output rate. Clips at any sample rate play at their own speed.
//
// Two sides, two threads. The game's side only sends commands (Send), which go through a
// lock-free single-producer queue. The audio side (a backend's callback or its feeding thread)
// calls Mix, which first applies the queued commands and then fills the buffer. Mix never
// allocates and never waits: the voices, the queue and the scratch buffer are made with the mixer.
//
// A new voice takes a free slot; when none is free it takes the place of the quietest one-shot
// (the oldest among equally quiet ones): a short sound cut in a crowd of sounds goes unheard, a
// missing new sound would not. Loops are never cut; a new voice that finds only loops is refused.
// Volume changes (Adjust, the master gain) glide over GLIDE_SECONDS and stops fade out, so that
// nothing clicks.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/mixer_command.h"
#include "engine/audio/spsc_queue.h"

namespace engine {

class Mixer {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 44100;
    static constexpr int DEFAULT_VOICES = 24;
    static constexpr size_t COMMAND_CAPACITY = 512;
    // Mix works through its buffer in blocks of this many frames (the scratch buffer's size).
    static constexpr size_t BLOCK_FRAMES = 256;
    static constexpr float MIN_PITCH = 0.25f;
    static constexpr float MAX_PITCH = 4.0f;
    static constexpr float GLIDE_SECONDS = 0.02f;

    explicit Mixer(int sampleRate = DEFAULT_SAMPLE_RATE, int maxVoices = DEFAULT_VOICES);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int SampleRate() const { return _sampleRate; }
    int MaxVoices() const { return static_cast<int>(_voices.size()); }

    // --- the game's side ---
    // Queues a command for the next Mix. False (and counted in LostCommands) when the queue is
    // full: the audio side has not mixed for a long while.
    bool Send(const MixerCommand& command);

    // --- the audio side ---
    // Applies the commands queued so far, then writes `frames` samples, each within -1..1.
    void Mix(float* out, size_t frames);
    // The same as 16-bit samples.
    void Mix(int16_t* out, size_t frames);
    // Applies the commands and moves everything on by `frames` samples as Mix would (voices
    // advance, glide, end and free, the master glides), writing no samples: for output nobody
    // hears. A voice that Mix would end within a sample of the end of its clip may end one
    // sample apart.
    void Skip(size_t frames);

    // --- any thread ---
    int ActiveVoices() const { return _activeVoices.load(std::memory_order_relaxed); }
    // One-shots cut short to make room for a new voice.
    uint32_t StolenVoices() const { return _stolenVoices.load(std::memory_order_relaxed); }
    // New voices not started because every voice was a loop.
    uint32_t RefusedVoices() const { return _refusedVoices.load(std::memory_order_relaxed); }
    uint32_t LostCommands() const { return _lostCommands.load(std::memory_order_relaxed); }

private:
    struct Voice {
        const SoundClip* clip = nullptr;  // null: the slot is free
        uint32_t id = 0;
        uint64_t order = 0;     // start order: lower is older
        double position = 0.0;  // in the clip's frames
        double step = 1.0;      // clip frames per output frame
        float gain = 0.0f;
        float target = 0.0f;
        float gainStep = 0.0f;
        uint32_t rampFrames = 0;
        bool loop = false;
        bool stopping = false;  // freed when its fade reaches silence
    };

    void ApplyCommands();
    void Apply(const MixerCommand& command);
    void Start(const MixerCommand& command);
    Voice* SlotForNewVoice();
    Voice* Find(uint32_t id);
    void Glide(Voice& voice, float target, float seconds);
    void Fade(Voice& voice, float seconds);
    void Free(Voice& voice);
    double StepFor(const SoundClip& clip, float pitch) const;
    uint32_t FramesFor(float seconds) const;
    void MixBlock(float* out, size_t frames);
    void MixVoice(Voice& voice, float* out, size_t frames);
    void SkipVoice(Voice& voice, size_t frames);
    void ApplyMaster(float* out, size_t frames);

    int _sampleRate;
    std::vector<Voice> _voices;
    SpscQueue<MixerCommand, COMMAND_CAPACITY> _commands;
    std::array<float, BLOCK_FRAMES> _block{};
    uint64_t _nextOrder = 1;
    float _master = 1.0f;
    float _masterTarget = 1.0f;
    float _masterStep = 0.0f;
    uint32_t _masterRampFrames = 0;
    std::atomic<int> _activeVoices{0};
    std::atomic<uint32_t> _stolenVoices{0};
    std::atomic<uint32_t> _refusedVoices{0};
    std::atomic<uint32_t> _lostCommands{0};
};

}  // namespace engine
