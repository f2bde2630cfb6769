/*
 * Turns calls on the game's thread into commands on the mixer's queue and decides which backend
 * pulls the mixed samples out. Play and Loop look the sound up by name, number a new voice and
 * return that number as a handle; later calls send the number back to reach the voice. A backend
 * is in place from construction on, silent until UseBackend swaps it, so the other methods use it
 * without a null check. After Shutdown no command is queued any more.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/audio/silent_backend.h"

namespace engine {
namespace {

AudioSystem* current = nullptr;

// Unique in the process: a handle from an earlier system never names a voice of a later one.
uint32_t NextVoiceId() {
    // Id 0 is what an empty handle carries, so it is skipped when the counter wraps: after
    // 4294967295 the sum gives 0 and a second increment yields 1.
    static std::atomic<uint32_t> last{0};
    uint32_t id = last.fetch_add(1, std::memory_order_relaxed) + 1;
    if (id == 0) {
        id = last.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    return id;
}

}  // namespace

AudioSystem::AudioSystem(int maxVoices, int sampleRate)
    : _mixer(std::make_unique<Mixer>(sampleRate, maxVoices)),
      _backend(std::make_unique<SilentBackend>()) {
    // The silent backend's error text is not looked at.
    std::string unused;
    _backend->Start(*_mixer, unused);
}

AudioSystem::~AudioSystem() {
    Shutdown();
    if (current == this) {
        current = nullptr;
    }
}

AudioSystem* AudioSystem::Current() {
    return current;
}

void AudioSystem::MakeCurrent() {
    current = this;
}

VoiceHandle AudioSystem::Play(std::string_view name, float volume, float pitch) {
    return Start(name, volume, pitch, false);
}

VoiceHandle AudioSystem::Loop(std::string_view name, float volume, float pitch) {
    return Start(name, volume, pitch, true);
}

VoiceHandle AudioSystem::Start(std::string_view name, float volume, float pitch, bool loop) {
    const SoundClip* clip = _sounds.Find(name);
    // An unknown name and a system already shut down both give an empty handle, which Adjust and
    // Stop then ignore.
    if (clip == nullptr || _shutDown) {
        return {};
    }
    MixerCommand command;
    command.type = MixerCommandType::Play;
    command.clip = clip;
    command.voice = NextVoiceId();
    command.volume = volume;
    command.pitch = pitch;
    command.loop = loop;
    // When the queue is full the command is lost, so the caller gets an empty handle instead of
    // one that names no voice. A filled handle only means the command was queued: the mixer may
    // still refuse the voice.
    return _mixer->Send(command) ? VoiceHandle{command.voice} : VoiceHandle{};
}

void AudioSystem::Send(MixerCommandType type, VoiceHandle voice, float volume, float pitch,
                       float fadeSeconds) {
    if (_shutDown) {
        return;
    }
    MixerCommand command;
    command.type = type;
    command.voice = voice.id;
    command.volume = volume;
    command.pitch = pitch;
    command.fadeSeconds = fadeSeconds;
    _mixer->Send(command);
}

void AudioSystem::Adjust(VoiceHandle voice, float volume, float pitch) {
    if (voice) {
        Send(MixerCommandType::Adjust, voice, volume, pitch, 0.0f);
    }
}

void AudioSystem::Stop(VoiceHandle voice, float fadeSeconds) {
    if (voice) {
        Send(MixerCommandType::Stop, voice, 0.0f, 1.0f, fadeSeconds);
    }
}

void AudioSystem::StopAll(float fadeSeconds) {
    Send(MixerCommandType::StopAll, {}, 0.0f, 1.0f, fadeSeconds);
}

void AudioSystem::SetMasterVolume(float volume) {
    _masterVolume = std::clamp(volume, 0.0f, 1.0f);
    SendMaster();
}

void AudioSystem::SetMuted(bool muted) {
    _muted = muted;
    SendMaster();
}

void AudioSystem::SendMaster() {
    // Muting sends a volume of 0 but leaves _masterVolume alone, so unmuting restores it, and a
    // volume set while muted is heard only afterwards.
    Send(MixerCommandType::SetMaster, {}, _muted ? 0.0f : _masterVolume, 1.0f, 0.0f);
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == _paused) {
        return;
    }
    _paused = paused;
    _backend->SetPaused(paused);
}

bool AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend, std::string& error) {
    if (backend == nullptr) {
        error = "no backend given";
        return false;
    }
    // One backend pulls from the mixer at a time.
    _backend->Stop();
    // The old backend has already stopped by now. If the new one fails, the old one is not
    // restarted but replaced by a silent one, so the mixer keeps being pulled from.
    const bool started = backend->Start(*_mixer, error);
    if (started) {
        _backend = std::move(backend);
    } else {
        _backend = std::make_unique<SilentBackend>();
        std::string unused;
        _backend->Start(*_mixer, unused);
    }
    // A freshly started backend does not know the system's pause state, so it is passed on here;
    // SetPaused itself would return early because the value has not changed.
    _backend->SetPaused(_paused);
    return started;
}

void AudioSystem::Update(float unscaledDeltaTime) {
    _backend->Update(unscaledDeltaTime);
}

void AudioSystem::Shutdown() {
    if (_shutDown) {
        return;
    }
    // Must come before _shutDown is set, since Send drops every command after that.
    StopAll(SHUTDOWN_FADE_SECONDS);
    _shutDown = true;
    // A paused backend mixes nothing, so waiting would not let the fade be heard. Otherwise a
    // latency of 0.05 s makes the calling thread sleep 0.05 + 0.03 = 0.08 s.
    const float wait = _paused ? 0.0f : _backend->LatencySeconds();
    if (wait > 0.0f) {
        // The fade must reach the ear before the device closes, or the close clicks.
        std::this_thread::sleep_for(std::chrono::duration<float>(wait + SHUTDOWN_FADE_SECONDS));
    }
    _backend->Stop();
}

uint32_t AudioSystem::Plays(std::string_view name) const {
    const SoundClip* clip = _sounds.Find(name);
    return clip != nullptr ? clip->VoicesStarted() : 0;
}

}  // namespace engine
