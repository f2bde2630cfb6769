// Where the mixer's sound goes: a device (engine/audio/openal) or nowhere (SilentBackend). A
// backend pulls samples from the mixer on its own schedule: a device's thread as the device needs
// them, or the game's thread once per frame (Update). Only one backend pulls from a mixer at a
// time; the audio system stops one before it starts the next.
#pragma once

#include <string>

namespace engine {

class Mixer;

class AudioBackend {
public:
    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;
    virtual ~AudioBackend() = default;

    virtual const char* Name() const = 0;
    // Begins pulling from `mixer`, which outlives the run. False with `error` when the output
    // cannot be opened; nothing is left open then.
    virtual bool Start(Mixer& mixer, std::string& error) = 0;
    // Ends the run: no Mix call is made once it returns. Harmless when not running.
    virtual void Stop() = 0;
    // With the application: while paused nothing is heard and nothing is mixed; resuming goes on
    // where the sound was.
    virtual void SetPaused(bool paused) = 0;
    // Once per frame on the game's thread, with the frame's real time.
    virtual void Update(float unscaledDeltaTime) = 0;
    // Seconds of sound mixed ahead of what is heard: how long a change takes to reach the ear.
    virtual float LatencySeconds() const = 0;
};

}  // namespace engine
