// Material files: each input is written as assets/materials/fuzz.json of a scratch assets folder
// and loaded into a fresh library. A file that loads adds every material it names; a refused one
// adds none of them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/material_library.h"
#include "fuzz/fuzz_support.h"

namespace {

// The material names the file gives, as far as it is JSON of the expected shape.
std::vector<std::string> NamesIn(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    const nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (!json.is_object() || !json.contains("materials") || !json["materials"].is_array()) {
        return names;
    }
    for (const nlohmann::json& material : json["materials"]) {
        if (material.is_object() && material.contains("name") && material["name"].is_string()) {
            names.push_back(material["name"].get<std::string>());
        }
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path assets = [] {
        fuzz::QuietLog();
        return fuzz::ScratchFolder::Path() / "assets";
    }();
    fuzz::WriteFile(assets / "materials" / "fuzz.json", data, size);
    engine::MaterialLibrary library(assets);
    const bool loaded = library.LoadFile("materials/fuzz.json");
    for (const std::string& name : NamesIn(data, size)) {
        if (name == engine::MaterialLibrary::DEFAULT_NAME) {
            continue;
        }
        const bool found = library.Find(name) != nullptr;
        if (found != loaded) {
            fuzz::Fail("the material '" + name + "' is " + (found ? "" : "not ") +
                       "in the library after a load that " + (loaded ? "succeeded" : "failed"));
        }
    }
    return 0;
}
