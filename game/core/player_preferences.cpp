/*
 * Keeps the process's one preferences store in a function-local static, which Store() fills on
 * demand and UseFile, UseStorage and Reset replace or empty.
 */
#include "game/core/player_preferences.h"

#include <memory>

namespace game {
namespace {

std::unique_ptr<engine::Preferences>& Current() {
    static std::unique_ptr<engine::Preferences> store;
    return store;
}

}  // namespace

engine::Preferences& PlayerPreferences::Store() {
    std::unique_ptr<engine::Preferences>& store = Current();
    if (!store) {
        store = std::make_unique<engine::Preferences>(engine::Preferences::DefaultPath(APP_NAME));
    }
    return *store;
}

void PlayerPreferences::UseFile(const std::filesystem::path& file) {
    // The new store is built before the old one is destroyed; references taken earlier from
    // Store() end here.
    Current() = std::make_unique<engine::Preferences>(file);
}

void PlayerPreferences::UseStorage(std::unique_ptr<engine::PreferencesStorage> storage) {
    Current() = std::make_unique<engine::Preferences>(std::move(storage));
}

void PlayerPreferences::Reset() {
    Current().reset();
}

}  // namespace game
