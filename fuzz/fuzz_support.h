// What the harnesses share: a quiet engine log, a scratch assets folder that lives as long as the
// process, and writing an input as a file there.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace fuzz {

// True when CARFACTORY_FUZZ_LOG=1: the engine log stays on and harnesses also print the errors
// their loads return, e.g. to replay one crashing input or to check that a seed loads.
inline bool Verbose() {
    const char* keep = std::getenv("CARFACTORY_FUZZ_LOG");
    return keep != nullptr && std::string_view(keep) == "1";
}

// Drops every engine log line (unless Verbose()), so that millions of inputs do not flood the
// terminal.
inline void QuietLog() {
    if (!Verbose()) {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    }
}

// Prints a load's error when Verbose().
inline void Report(std::string_view error) {
    if (Verbose() && !error.empty()) {
        std::fprintf(stderr, "fuzz: refused: %.*s\n", static_cast<int>(error.size()), error.data());
    }
}

// Aborts with a message: a broken promise of the code under test, which libFuzzer reports as a
// crash and keeps the input for.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// A fresh folder under the system's temporary folder, removed when the process exits normally
// (a crashing run leaves it behind, with the input that crashed inside).
class ScratchFolder {
public:
    static const std::filesystem::path& Path() {
        static const ScratchFolder folder;
        return folder._path;
    }

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    ScratchFolder() {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) {
            base = "/tmp";
        }
        std::string pattern = (base / "carfactory-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            Fail("cannot create a scratch folder from " + pattern);
        }
        // Canonical, so that loaders that compare paths against the assets root agree with it.
        _path = std::filesystem::canonical(pattern);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }

    std::filesystem::path _path;
};

// Writes `size` bytes to `file`, replacing it and creating its folder.
inline void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        Fail("cannot write " + file.string());
    }
}

inline void WriteFile(const std::filesystem::path& file, std::string_view text) {
    WriteFile(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Whether `data` is JSON whose first fault is a number too large for a double ("1e999"): the
// parser throws out_of_range for it, not parse_error.
inline bool HasOverflowingNumber(const uint8_t* data, size_t size) {
    try {
        (void)nlohmann::json::parse(data, data + size);
    } catch (const nlohmann::json::out_of_range& error) {
        return error.id == 406;
    } catch (const nlohmann::json::exception&) {
    }
    return false;
}

// The "name" strings of the objects in the array `list` of a JSON object, as far as `data` is JSON
// of that shape: the names a file gives its materials or clips.
inline std::vector<std::string> NamesIn(const uint8_t* data, size_t size, const char* list) {
    std::vector<std::string> names;
    const nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (!json.is_object() || !json.contains(list) || !json[list].is_array()) {
        return names;
    }
    for (const nlohmann::json& item : json[list]) {
        if (item.is_object() && item.contains("name") && item["name"].is_string()) {
            names.push_back(item["name"].get<std::string>());
        }
    }
    return names;
}

// Copies the project's folder `assets/<folder>` into the scratch assets folder `root`, so that
// fuzzed files can name the authored templates, materials and animations. A folder the project
// does not have yet is skipped.
inline void CopyProjectAssets(const std::filesystem::path& root, std::string_view folder) {
    const std::filesystem::path from = std::filesystem::path(CARFACTORY_ASSETS_DIR) / folder;
    std::error_code ec;
    if (!std::filesystem::is_directory(from, ec)) {
        return;
    }
    std::filesystem::create_directories(root / folder, ec);
    std::filesystem::copy(from, root / folder,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing,
                          ec);
    if (ec) {
        Fail("cannot copy " + from.string() + ": " + ec.message());
    }
}

}  // namespace fuzz
