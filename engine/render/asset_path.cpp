// AssetPath: the rules that keep authored paths inside the assets folder.
#include "engine/render/asset_path.h"

#include <algorithm>

namespace engine {

// Judges a path by its text alone and never touches the disk. Whole-string checks come first, then
// a walk over the parts between slashes; the first rule broken supplies a phrase that callers
// append to the quoted path.
std::string AssetPath::Problem(std::string_view path) {
    if (path.empty()) {
        return "is empty";
    }
    // Joining with operator/ would drop the root for an absolute path.
    if (path.front() == '/') {
        return "is absolute; paths are relative to the assets folder";
    }
    if (path.find('\\') != std::string_view::npos) {
        return "contains a backslash; use '/' between folders";
    }
    if (path.size() >= 2 && path[1] == ':') {
        return "starts with a drive letter; paths are relative to the assets folder";
    }
    for (const char c : path) {
        // The cast matters where char is signed: UTF-8 bytes above 0x7F would be negative and
        // count as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
            return "contains a control character";
        }
    }
    size_t start = 0;
    // The bound includes the size so that a trailing slash is caught: "a/" has a second round with
    // start 2, which sees an empty part.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            return "leaves the assets folder through '..'";
        }
        if (part.empty() || part == ".") {
            return "has an empty or '.' folder name";
        }
        start = end + 1;
    }
    return {};
}

std::filesystem::path AssetPath::Resolve(const std::filesystem::path& root, std::string_view path) {
    return root / std::filesystem::path(path);
}

}  // namespace engine
