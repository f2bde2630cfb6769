// Material files: each input is written as assets/materials/fuzz.json of a scratch assets folder
// and loaded into a fresh library. A file that loads adds every material it names; a refused one
// adds none of them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/material_library.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path assets = [] {
        fuzz::QuietLog();
        return fuzz::ScratchFolder::Path() / "assets";
    }();
    fuzz::WriteFile(assets / "materials" / "fuzz.json", data, size);
    engine::MaterialLibrary library(assets);
    const bool loaded = library.LoadFile("materials/fuzz.json");
    for (const std::string& name : fuzz::NamesIn(data, size, "materials")) {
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
