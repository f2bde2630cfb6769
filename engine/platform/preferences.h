// The player's persistent preferences (volume, language, tutorial flags...): text values by key,
// kept in one JSON file that is rewritten, crash-safely, on every change.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/atomic_file.h"
#include "engine/platform/preferences_storage.h"

namespace engine {

// Reads its file once, at construction, and writes the whole file again on each change, so what
// is on disk always matches what the game last set. A file that cannot be read or parsed is moved
// aside (never overwritten) and the store starts empty, with one warning in the log. A store can
// also keep its text in another PreferencesStorage (the browser's): the same rules hold there.
//
// Something at the path that is not a regular file (a FIFO, a device, a socket) is not the
// game's: it is neither read from (opening does not block) nor moved, and the store starts empty
// and never writes over it. So does a damaged file that could not be moved aside. Either way the
// log has one warning, and every later change stays in memory only (SetString and DeleteKey
// return false without logging again).
//
// One store per file at a time: two live stores on the same file would overwrite each other's
// changes. Not thread-safe; use it from one thread (the game's main thread).
class Preferences {
public:
    // Where the preferences of `appName` live: $XDG_DATA_HOME/<appName>/preferences.json when
    // XDG_DATA_HOME is an absolute path, else $HOME/.local/share/<appName>/preferences.json, else
    // (no home, logged once per call) <current folder>/<appName>/preferences.json.
    // `appName` must be a plain folder name (not empty, not "." or "..", no '/'); anything else is
    // a programming error that stops the program with a message, in every build type.
    static std::filesystem::path DefaultPath(std::string_view appName);

    // Loads `file`. A missing file (or folder) is an empty store; nothing is created until the
    // first change. Leftover temporary files from a crashed earlier run are removed.
    explicit Preferences(std::filesystem::path file);
    // As above, with file replacement going through `files` (tests record or fail its calls).
    Preferences(std::filesystem::path file, AtomicFile files);
    // Loads the text kept by `storage` (not null), which the store owns from now on.
    explicit Preferences(std::unique_ptr<PreferencesStorage> storage);

    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    Preferences(Preferences&&) = default;
    Preferences& operator=(Preferences&&) = default;

    std::optional<std::string> GetString(std::string_view key) const;
    // The value of `key`, or `fallback` when the key is not set.
    std::string GetString(std::string_view key, std::string_view fallback) const;
    bool HasKey(std::string_view key) const;

    // Change the value (or remove the key) and write the file before returning; the folder is
    // created on the first write. Both block on the disk (an fsync, typically a few milliseconds),
    // so do not call them every frame.
    // Returns false, and logs one error line naming the file and the OS error, when the file
    // could not be written; the change still holds in memory, and the next change retries the
    // write. A store that never writes (see the class comment) returns false and logs nothing.
    // A key or value that is not valid UTF-8 cannot be stored in JSON: it is refused (the store
    // stays as it was), logged, and false is returned.
    bool SetString(std::string_view key, std::string_view value);
    // Removing a key that is not set changes nothing and returns true.
    bool DeleteKey(std::string_view key);

    // The file, or an empty path when the store keeps its text elsewhere.
    const std::filesystem::path& Path() const { return _path; }

private:
    void Load();
    // Moves the unreadable file out of the way, or blocks writes when it cannot.
    void MoveAside(const std::string& problem);
    // Keeps every change in memory only, saying once why.
    void BlockWrites(const std::string& problem, const std::string& what);
    bool Save();

    std::filesystem::path _path;
    std::unique_ptr<PreferencesStorage> _storage;
    std::map<std::string, std::string, std::less<>> _values;
    // False while the file on disk may differ from `_values` (a write failed), so that even a
    // change that sets an equal value writes again.
    bool _onDisk = true;
    // Set when the path holds something that must not be written over (not a regular file, or
    // an unreadable file that could not be moved aside): changes stay in memory only.
    bool _writeBlocked = false;
};

}  // namespace engine
