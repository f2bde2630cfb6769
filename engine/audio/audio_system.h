// The game's sound: the sounds by name, the mixer that plays them and the backend that sends the
// mix somewhere. The engine owns one system and makes it current. It starts with the silent
// backend (headless runs and tests: everything is mixed, nothing is heard); a windowed run hands
// it a device backend (engine/window/desktop_audio.h).
//
// Every call is made on the game's thread and returns at once: it only queues a command for the
// mixer. Sounds are named by their file (assets/sounds/tap.wav is "tap"); a name the bank does not
// have plays nothing. Volumes are 0 to 1, pitches multiply the speed (and so the frequency) and are
// clamped to Mixer::MIN_PITCH..MAX_PITCH.
//
// Muting silences the mix without stopping it, so a loop started while muted is heard once the
// sound comes back. Pausing (with the application) holds everything where it is. Shutdown fades
// what is playing and closes the device; the destructor does it when nobody did.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_backend.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/voice_handle.h"

namespace engine {

class AudioSystem {
public:
    static constexpr float STOP_FADE_SECONDS = 0.05f;
    static constexpr float SHUTDOWN_FADE_SECONDS = 0.03f;

    explicit AudioSystem(int maxVoices = Mixer::DEFAULT_VOICES,
                         int sampleRate = Mixer::DEFAULT_SAMPLE_RATE);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem();

    // The current system, or null.
    static AudioSystem* Current();
    void MakeCurrent();

    SoundBank& Sounds() { return _sounds; }
    const SoundBank& Sounds() const { return _sounds; }

    // A one-shot of `name`; the handle can stop it early. Empty when there is no such sound.
    VoiceHandle Play(std::string_view name, float volume = 1.0f, float pitch = 1.0f);
    // `name` over and over until stopped.
    VoiceHandle Loop(std::string_view name, float volume = 1.0f, float pitch = 1.0f);
    // The voice glides to `volume` and takes `pitch` (an engine following its throttle).
    void Adjust(VoiceHandle voice, float volume, float pitch);
    void Stop(VoiceHandle voice, float fadeSeconds = STOP_FADE_SECONDS);
    void StopAll(float fadeSeconds = STOP_FADE_SECONDS);

    void SetMasterVolume(float volume);
    float MasterVolume() const { return _masterVolume; }
    void SetMuted(bool muted);
    bool IsMuted() const { return _muted; }
    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }

    // Stops the backend in use and starts `backend` on the mixer, paused if the system is. When
    // it cannot start, the error says why and the silent backend takes over.
    bool UseBackend(std::unique_ptr<AudioBackend> backend, std::string& error);
    AudioBackend& Backend() { return *_backend; }
    const AudioBackend& Backend() const { return *_backend; }
    // Once per frame, on the game's thread: the backend's share of the frame.
    void Update(float unscaledDeltaTime);
    // Fades everything out, waits for the fade to be heard, and stops the backend; later calls
    // play nothing. Called by the destructor when nobody did.
    void Shutdown();

    // Voices of `name` the mixer has started (0 for an unknown name).
    uint32_t Plays(std::string_view name) const;
    const Mixer& GetMixer() const { return *_mixer; }

private:
    VoiceHandle Start(std::string_view name, float volume, float pitch, bool loop);
    // Queues a command for the mixer; nothing once shut down.
    void Send(MixerCommandType type, VoiceHandle voice, float volume, float pitch,
              float fadeSeconds);
    void SendMaster();

    SoundBank _sounds;
    // The mixer outlives the backend that pulls from it. On the heap: its queue is aligned to
    // cache lines, which the engine that holds this system need not be.
    std::unique_ptr<Mixer> _mixer;
    std::unique_ptr<AudioBackend> _backend;
    float _masterVolume = 1.0f;
    bool _muted = false;
    bool _paused = false;
    bool _shutDown = false;
};

}  // namespace engine
