/*
 * Gives the audio system a new OpenAL backend and, if it is refused, logs the reason as a warning
 * and returns false.
 */
#include "engine/window/desktop_audio.h"

#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio/openal/openal_backend.h"
#include "engine/core/log.h"

namespace engine {

bool DesktopAudio::Start(AudioSystem& audio) {
    std::string error;
    if (audio.UseBackend(std::make_unique<OpenAlBackend>(), error)) {
        return true;
    }
    Log::Warning("no sound: " + error);
    return false;
}

}  // namespace engine
