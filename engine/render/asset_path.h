// Checks on file paths that come from authored data (mesh and material names in scenes, texture
// paths in material files). Such paths are relative to the assets folder, use '/' as separator,
// and must stay inside it, so a scene cannot make the game read arbitrary files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class AssetPath {
public:
    // Empty when `path` is acceptable; otherwise why it is not ("is absolute", "leaves the assets
    // folder through '..'", ...). Rejected: empty paths, absolute paths ("/x", "C:x"),
    // backslashes, empty, "." or ".." parts, and control characters.
    static std::string Problem(std::string_view path);

    // `root` / `path` for a path Problem() accepts.
    static std::filesystem::path Resolve(const std::filesystem::path& root, std::string_view path);
};

}  // namespace engine
