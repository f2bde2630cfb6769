// The social-network SDK as the game uses it: start it once at launch, then log an app
// activation each time the game starts or comes back to the foreground (for the network's
// install and retention reports). The game talks to this interface only, so builds without the
// real SDK (desktop, tests, headless) plug in LocalSocialSdk.
#pragma once

#include <functional>

namespace engine {

class SocialSdk {
public:
    virtual ~SocialSdk();

    // Starts the SDK. `onInitComplete` (may be empty) is called once, when the SDK is ready; an
    // implementation may call it before Init returns.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual bool IsInitialized() const = 0;
    // Logs one app activation. Only meaningful once initialized.
    virtual void ActivateApp() = 0;
};

}  // namespace engine
