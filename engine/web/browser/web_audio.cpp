// The page's sound device: emscripten's OpenAL, opened at the first gesture.
#include "engine/web/browser/web_audio.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio/openal/openal_backend.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Emscripten's OpenAL keeps its Web Audio contexts in AL.contexts (its own script's object); a
// context the browser holds until a gesture is "suspended".
void ResumeHeldContexts() {
    EM_ASM({
        if (typeof AL == 'undefined')
            return;
        for (var id in AL.contexts) {
            var context = AL.contexts[id].audioCtx;
            if (context.state == 'suspended')
                context.resume();
        }
    });
}

}  // namespace

void WebAudio::OnGesture(AudioSystem& audio) {
    if (!_tried) {
        _tried = true;
        OpenAlBackend::Options options;
        options.ownThread = false;
        options.bufferFrames = BUFFER_FRAMES;
        options.bufferCount = BUFFER_COUNT;
        std::string error;
        if (!audio.UseBackend(std::make_unique<OpenAlBackend>(options), error)) {
            Log::Warning("no sound: " + error);
        }
    }
    if (Device(audio) != nullptr) {
        ResumeHeldContexts();
    }
}

const OpenAlBackend* WebAudio::Device(const AudioSystem& audio) {
    return dynamic_cast<const OpenAlBackend*>(&audio.Backend());
}

bool WebAudio::IsRunning() {
    return EM_ASM_INT({
               if (typeof AL == 'undefined')
                   return 0;
               for (var id in AL.contexts) {
                   if (AL.contexts[id].audioCtx.state == 'running')
                       return 1;
               }
               return 0;
           }) != 0;
}

}  // namespace engine
