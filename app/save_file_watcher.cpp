/*
 * Keeps one string from a JSON file in memory and compares the file's inode, size and modification
 * time on each request. Current calls Read only when that stamp differs from the last one, so
 * polling an unchanged file costs a single stat.
 */
#include "app/save_file_watcher.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace app {

const std::optional<std::string>& SaveFileWatcher::Current() {
    struct stat info {};
    Stamp stamp;
    if (::stat(_file.c_str(), &info) == 0) {
        stamp =
            Stamp{static_cast<uint64_t>(info.st_ino), static_cast<int64_t>(info.st_size),
                  static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
    }
    // A failed stat leaves the default stamp with size -1, so a file that vanishes counts as a
    // change too and Read clears the text.
    if (!(stamp == _stamp)) {
        _stamp = stamp;
        Read();
    }
    return _text;
}

void SaveFileWatcher::Read() {
    _text.reset();
    std::ifstream stream(_file, std::ios::binary);
    if (!stream) {
        return;
    }
    const std::string bytes((std::istreambuf_iterator<char>(stream)),
                            std::istreambuf_iterator<char>());
    // With exceptions turned off, malformed JSON gives a discarded value, which fails the
    // is_object test and leaves the text unset.
    const nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
    if (document.is_object()) {
        const auto found = document.find(_key);
        if (found != document.end() && found->is_string()) {
            _text = found->get<std::string>();
        }
    }
}

}  // namespace app
