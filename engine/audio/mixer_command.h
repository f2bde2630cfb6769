// What the game asks of the mixer, passed through the mixer's lock-free queue: plain values only,
// so that queueing and applying a command never allocates.
#pragma once

#include <cstdint>

namespace engine {

class SoundClip;

enum class MixerCommandType : uint8_t {
    Play,       // start `clip` as voice `voice` (looping with `loop`) at `volume` and `pitch`
    Adjust,     // voice `voice` glides to `volume` and takes `pitch`
    Stop,       // voice `voice` fades out over `fadeSeconds` (0: at once)
    StopAll,    // every voice fades out over `fadeSeconds`
    SetMaster,  // the master gain glides to `volume`
};

struct MixerCommand {
    MixerCommandType type = MixerCommandType::Play;
    const SoundClip* clip = nullptr;
    uint32_t voice = 0;
    float volume = 1.0f;
    float pitch = 1.0f;
    float fadeSeconds = 0.0f;
    bool loop = false;
};

}  // namespace engine
