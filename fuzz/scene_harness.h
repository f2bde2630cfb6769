// The engine the scene and template harnesses load into: one per process, with the engine's own
// component types registered and a scratch assets folder holding copies of the project's
// templates, materials and animations, so that fuzzed files can name them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/data/scene_loader.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_components.h"
#include "fuzz/fuzz_support.h"

namespace fuzz {

class SceneHarness {
public:
    static SceneHarness& Get() {
        static SceneHarness harness;
        return harness;
    }

    const std::filesystem::path& Assets() const { return _assets; }

    // Loads the scene file `file` into an empty scene and checks what the loader promises: an
    // error exactly when the load failed, and a failed load adds nothing. Then empties the scene
    // and forgets the loaded templates, so that the next input starts from the same state.
    void LoadAndReset(const std::filesystem::path& file) {
        engine::Scene& scene = _engine.GetScene();
        const engine::LoadResult result = _engine.LoadScene(file);
        Report(result.error);
        if (result.ok != result.error.empty()) {
            Fail("LoadScene returned ok=" + std::to_string(result.ok) + " with the error \"" +
                 result.error + "\"");
        }
        if (!result.ok && scene.RootCount() != 0) {
            Fail("a failed load left " + std::to_string(scene.RootCount()) +
                 " roots in the scene: " + result.error);
        }
        scene.DestroyAll();
        scene.FlushDestroyed();
        _engine.Templates().Clear();
    }

private:
    SceneHarness() : _assets(MakeAssets()), _engine(_assets) {
        engine::RegisterEngineComponents(_engine.Registry());
    }

    static std::filesystem::path MakeAssets() {
        QuietLog();
        const std::filesystem::path root = ScratchFolder::Path() / "assets";
        for (const char* folder : {"templates", "materials", "animations", "models"}) {
            CopyProjectAssets(root, folder);
        }
        // A controller for animators in fuzzed files to name.
        WriteFile(root / "animations" / "fuzz_arm.json", ARM_ANIMATION);
        return root;
    }

    static constexpr const char* ARM_ANIMATION = R"({
  "clips": [{"name": "Lift", "length": 1,
             "tracks": [{"path": "Body", "property": "position",
                         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 1, 0]}]}],
             "events": [{"time": 0.5, "operation": "Lifted"}]}],
  "controller": {"parameters": [{"name": "Go", "type": "trigger"}],
                 "states": [{"name": "Idle"}, {"name": "Lift", "clip": "Lift"}],
                 "transitions": [{"from": "Idle", "to": "Lift", "conditions": [{"parameter": "Go"}]}]}
})";

    std::filesystem::path _assets;
    engine::Engine _engine;
};

}  // namespace fuzz
