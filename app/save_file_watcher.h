// The text stored under one key of a preferences file (engine/platform/preferences.h), read
// from the disk again only when the file has changed (the store replaces it whole on every
// change). The trace uses it to show every save as it reaches the disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

class SaveFileWatcher {
public:
    SaveFileWatcher(std::filesystem::path file, std::string key)
        : _file(std::move(file)), _key(std::move(key)) {}

    // The stored text now; nothing while the file or the key is missing or the file unreadable.
    const std::optional<std::string>& Current();

private:
    struct Stamp {
        uint64_t inode = 0;
        int64_t size = -1;
        int64_t modified = 0;  // nanoseconds
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

    void Read();

    std::filesystem::path _file;
    std::string _key;
    Stamp _stamp;
    std::optional<std::string> _text;
};

}  // namespace app
