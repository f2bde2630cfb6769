/*
 * Reports an app activation from two triggers, the SDK's answer to Init and a resume of the
 * application. Both pass through one check that an engine is running and its SDK is initialised,
 * and do nothing otherwise.
 */
#include "game/core/facebook_manager.h"

#include "engine/input/screen.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"

namespace game {
namespace {

engine::SocialSdk* Sdk() {
    engine::Engine* engine = engine::Engine::Current();
    return engine != nullptr ? &engine->Social() : nullptr;
}

void ActivateIfReady() {
    engine::SocialSdk* sdk = Sdk();
    if (sdk != nullptr && sdk->IsInitialized()) {
        sdk->ActivateApp();
    }
}

}  // namespace

void FacebookManager::Awake() {
    GetScene()->MarkSurviveSceneLoads(Node());
    engine::Screen::OnApplicationPause.Subscribe(
        *this, [this](bool paused) { OnApplicationPause(paused); });
    if (engine::SocialSdk* sdk = Sdk()) {
        // The SDK may answer after this object is gone; only a live one reacts.
        sdk->Init([self = engine::Ref<FacebookManager>(this)] {
            if (FacebookManager* manager = self.Get()) {
                manager->InitCallback();
            }
        });
    }
}

void FacebookManager::InitCallback() {
    // The answer carries no result, so the SDK itself is asked whether it is initialised.
    ActivateIfReady();
}

void FacebookManager::OnApplicationPause(bool paused) {
    // A resume may come before the SDK is ready; it is then skipped, and InitCallback makes up for
    // it.
    if (!paused) {
        ActivateIfReady();
    }
}

}  // namespace game
