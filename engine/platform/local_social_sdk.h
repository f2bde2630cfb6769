// A SocialSdk that stays on the device: nothing is sent anywhere. Init completes at once and
// activations are only counted (and written to the log), which is what desktop builds, headless
// runs and tests need.
#pragma once

#include <functional>

#include "engine/platform/social_sdk.h"

namespace engine {

class LocalSocialSdk final : public SocialSdk {
public:
    // Completes at once: the SDK is initialized, then `onInitComplete` is called before Init
    // returns, exactly once. Calling Init again is harmless: it logs that the SDK was already
    // initialized and calls the new callback once, so a caller waiting for it is not left hanging.
    void Init(std::function<void()> onInitComplete) override;
    bool IsInitialized() const override { return _initialized; }
    // Counts one activation. Before Init it is ignored with a warning (the real SDK drops those
    // too), so the count only holds activations that would have been reported.
    void ActivateApp() override;

    // Activations logged since Init.
    int ActivationCount() const { return _activations; }

private:
    bool _initialized = false;
    int _activations = 0;
};

}  // namespace engine
