// The preferences store that holds the player's record. The engine keeps no store of its own, so
// one store serves the whole process: the game's default preferences file unless the app (or a
// test) points it at another file first.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/platform/preferences.h"

namespace game {

class PlayerPreferences {
public:
    PlayerPreferences() = delete;

    // The folder name of the game's preferences under the platform's data folder.
    static constexpr std::string_view APP_NAME = "carfactory";

    // The store in use; made on first use at Preferences::DefaultPath(APP_NAME).
    static engine::Preferences& Store();
    // From now on the store on `file` (read at once). A test points it at a temporary folder.
    static void UseFile(const std::filesystem::path& file);
    // From now on a store kept by `storage` (read at once): the browser build's page storage.
    static void UseStorage(std::unique_ptr<engine::PreferencesStorage> storage);
    // Forgets the store in use; the next Store() opens the default file again.
    static void Reset();
};

}  // namespace game
