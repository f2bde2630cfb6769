// Where the player's preferences file (and so the saved record) lives for a run: the --save path,
// or the platform's data folder as engine::Preferences::DefaultPath gives it for the game. Tests
// and autoplay runs pass a temporary path so that they never touch a real player's save. Use
// points the game's store (game::PlayerPreferences) at the file before the scene wakes.
#pragma once

#include <filesystem>
#include <string>

namespace app {

class SaveLocation {
public:
    // The file for `option` (empty: the default). False with `error` set when the path cannot be
    // a preferences file (it is a folder, or lies under a file).
    static bool Resolve(const std::string& option, std::filesystem::path& file, std::string& error);
    // The game reads and writes its record in `file` from now on.
    static void Use(const std::filesystem::path& file);
    // The game's store is let go (the next run opens its own).
    static void Release();
};

}  // namespace app
