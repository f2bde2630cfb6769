// LocalSocialSdk: immediate initialization and counted activations, no network.
#include "engine/platform/local_social_sdk.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

void LocalSocialSdk::Init(std::function<void()> onInitComplete) {
    if (_initialized) {
        Log::Info("LocalSocialSdk: Init called again; already initialized");
    } else {
        // Initialized before the callback runs: the callback usually activates the app at once.
        _initialized = true;
        Log::Info("LocalSocialSdk: initialized (local stand-in, nothing is sent)");
    }
    if (onInitComplete) {
        onInitComplete();
    }
}

void LocalSocialSdk::ActivateApp() {
    if (!_initialized) {
        Log::Warning("LocalSocialSdk: ActivateApp before Init; ignored");
        return;
    }
    ++_activations;
    Log::Info("LocalSocialSdk: app activation " + std::to_string(_activations));
}

}  // namespace engine
