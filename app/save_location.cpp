/*
 * Turns the --save option into a file path, or an error text, and passes the chosen path on to the
 * game's preference store. Resolve comes first, and its path goes to Use.
 */
#include "app/save_location.h"

#include <system_error>

#include "engine/platform/preferences.h"
#include "game/core/player_preferences.h"

namespace app {

bool SaveLocation::Resolve(const std::string& option, std::filesystem::path& file,
                           std::string& error) {
    if (option.empty()) {
        file = engine::Preferences::DefaultPath(game::PlayerPreferences::APP_NAME);
        return true;
    }
    file = option;
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = "--save '" + option + "' is a folder; give the path of the preferences file, " +
                "e.g. '" + (file / "preferences.json").string() + "'";
        return false;
    }
    // Folders that do not exist yet are accepted; only an existing ancestor that is no folder is
    // refused. For /tmp/a/b/p.json the loop looks at /tmp/a/b, /tmp/a and /tmp, and stops at the
    // root. A bare file name has an empty parent, so nothing is checked.
    for (std::filesystem::path up = file.parent_path(); !up.empty() && up != up.root_path();
         up = up.parent_path()) {
        if (std::filesystem::exists(up, ec) && !std::filesystem::is_directory(up, ec)) {
            error = "--save '" + option + "' cannot be made: '" + up.string() + "' is a file";
            return false;
        }
    }
    return true;
}

void SaveLocation::Use(const std::filesystem::path& file) {
    game::PlayerPreferences::UseFile(file);
}

void SaveLocation::Release() {
    game::PlayerPreferences::Reset();
}

}  // namespace app
