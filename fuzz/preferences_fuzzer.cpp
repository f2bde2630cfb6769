// The preferences store: each input is written as the preferences file and a store is opened on
// it, then one value is changed. A file the store reads must keep every value through the change;
// a file it cannot read must survive, byte for byte, somewhere beside it: the store may move it
// aside but never overwrite it.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/platform/preferences.h"
#include "fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* CHANGED_KEY = "fuzz.changed";

// A number too large for a double once ended the program when the store opened the file, at every
// start (tests/engine/platform/fixtures/number_overflow.json); the store now moves such a file
// aside. Set this to true to skip those inputs again while hunting something else.
constexpr bool SKIP_NUMBER_OVERFLOW = false;

std::optional<std::string> ReadBytes(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Whether some file in `folder` holds exactly `bytes`.
bool Kept(const fs::path& folder, const std::string& bytes) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (ReadBytes(entry.path()) == bytes) {
            return true;
        }
    }
    return false;
}

// The values of a preferences file (a JSON object of text values), or nothing for any other file.
std::optional<std::map<std::string, std::string>> ValuesOf(const std::string& bytes) {
    const nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            return std::nullopt;
        }
        values[key] = value.get<std::string>();
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (SKIP_NUMBER_OVERFLOW && fuzz::HasOverflowingNumber(data, size)) {
        return 0;
    }
    static const fs::path folder = [] {
        fuzz::QuietLog();
        return fuzz::ScratchFolder::Path() / "preferences";
    }();
    const fs::path file = folder / "preferences.json";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fuzz::WriteFile(file, data, size);
    const std::string original(reinterpret_cast<const char*>(data), size);

    engine::Preferences store(file);
    // Still there as written: the store took it as its file and must hold its values.
    const bool read = ReadBytes(file) == original;
    const std::optional<std::map<std::string, std::string>> values = ValuesOf(original);
    if (read && values) {
        for (const auto& [key, value] : *values) {
            if (store.GetString(key) != value) {
                fuzz::Fail("the store read the file but does not hold its value of \"" + key +
                           "\"");
            }
        }
    }
    if (!read && !Kept(folder, original)) {
        fuzz::Fail("opening the store lost the bytes of the file it found");
    }

    const bool saved = store.SetString(CHANGED_KEY, "1");

    if (!Kept(folder, original)) {
        // Rewritten: only right if the store had read everything the file held.
        if (!read || !values) {
            fuzz::Fail("a change overwrote a preferences file the store could not read");
        }
        const std::optional<std::string> after = ReadBytes(file);
        const std::optional<std::map<std::string, std::string>> written =
            after ? ValuesOf(*after) : std::nullopt;
        if (!written) {
            fuzz::Fail("a change replaced the preferences file with one that cannot be read back");
        }
        for (const auto& [key, value] : *values) {
            if (key != CHANGED_KEY && (written->count(key) == 0 || written->at(key) != value)) {
                fuzz::Fail("a change lost the value of \"" + key + "\"");
            }
        }
    }
    if (saved) {
        const std::optional<std::string> after = ReadBytes(file);
        const std::optional<std::map<std::string, std::string>> written =
            after ? ValuesOf(*after) : std::nullopt;
        if (!written || written->count(CHANGED_KEY) == 0 || written->at(CHANGED_KEY) != "1") {
            fuzz::Fail("SetString reported the change saved but the file does not hold it");
        }
    }
    return 0;
}
