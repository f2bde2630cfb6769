// The sound of a windowed run: the audio system's output moves from the silent backend to the
// platform's default sound device, through OpenAL. Without a device (a machine with no sound card,
// a remote session) the game plays on silently, with one warning saying why.
#pragma once

namespace engine {

class AudioSystem;

class DesktopAudio {
public:
    DesktopAudio() = delete;

    // True when the device took over.
    static bool Start(AudioSystem& audio);
};

}  // namespace engine
