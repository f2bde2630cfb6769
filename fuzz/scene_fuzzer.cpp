// Scene files: each input is written as assets/scenes/fuzz.json of a scratch assets folder and
// loaded through the engine, as the game loads its scenes.
#include "fuzz/scene_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SceneHarness& harness = fuzz::SceneHarness::Get();
    if (harness.Skip(data, size)) {
        return 0;
    }
    const std::filesystem::path file = harness.Assets() / "scenes" / "fuzz.json";
    fuzz::WriteFile(file, data, size);
    harness.LoadAndReset(file);
    return 0;
}
