// The engine the scene and template harnesses load into: one per process, with the engine's own
// component types registered and a scratch assets folder holding copies of the project's
// templates, materials and animations, so that fuzzed files can name them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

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

    // A template path that names a folder once ended the program
    // (tests/engine/data/fixtures/template_is_a_folder.json); the loader now refuses it. Set this
    // to true to skip such inputs again while hunting something else.
    static constexpr bool SKIP_FOLDER_TEMPLATES = false;

    // Whether the input is one of the known faults above, not to be run.
    bool Skip(const uint8_t* data, size_t size) const {
        if (!SKIP_FOLDER_TEMPLATES) {
            return false;
        }
        const nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
        return NamesAFolderAsTemplate(json);
    }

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
        for (const char* folder : {"templates", "materials", "animations", "meshes"}) {
            CopyProjectAssets(root, folder);
        }
        // Files of the harness's own for fuzzed files to name, so that the seeds do not depend on
        // how the authored ones are laid out: a controller for animators, and two templates, one
        // instancing the other.
        WriteFile(root / "animations" / "fuzz_arm.json", ARM_ANIMATION);
        WriteFile(root / "templates" / "fuzz_wheel.json", WHEEL_TEMPLATE);
        WriteFile(root / "templates" / "fuzz_car.json", CAR_TEMPLATE);
        return root;
    }

    static constexpr const char* WHEEL_TEMPLATE = R"({
  "object": {"name": "Wheel", "rotation": [0, 0, 90], "scale": [0.6, 0.2, 0.6],
             "mesh": {"mesh": "cylinder", "material": "Default"}}
})";

    static constexpr const char* CAR_TEMPLATE = R"({
  "object": {
    "name": "Car",
    "components": [{"type": "BoxCollider", "fields": {"size": [1.7, 1, 3.2]}}],
    "children": [
      {"name": "Body", "position": [0, 0.45, 0], "mesh": {"mesh": "box", "material": "Default"}},
      {"name": "Cabin", "position": [0, 0.9, -0.15], "mesh": {"mesh": "box"}},
      {"template": "templates/fuzz_wheel.json", "name": "WheelFL", "position": [-0.85, 0.3, 1]},
      {"template": "templates/fuzz_wheel.json", "name": "WheelFR", "position": [0.85, 0.3, 1]}
    ]
  }
})";

    static constexpr const char* ARM_ANIMATION = R"({
  "clips": [{"name": "Lift", "length": 1,
             "tracks": [{"path": "Body", "property": "position",
                         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 1, 0]}]}],
             "events": [{"time": 0.5, "operation": "Lifted"}]}],
  "controller": {"parameters": [{"name": "Go", "type": "trigger"}],
                 "states": [{"name": "Idle"}, {"name": "Lift", "clip": "Lift"}],
                 "transitions": [{"from": "Idle", "to": "Lift", "conditions": [{"parameter": "Go"}]}]}
})";

    bool NamesAFolderAsTemplate(const nlohmann::json& json) const {
        if (json.is_object()) {
            for (const auto& [key, value] : json.items()) {
                std::error_code ec;
                if (key == "template" && value.is_string() &&
                    std::filesystem::is_directory(_assets / value.get<std::string>(), ec)) {
                    return true;
                }
                if (NamesAFolderAsTemplate(value)) {
                    return true;
                }
            }
        } else if (json.is_array()) {
            for (const nlohmann::json& item : json) {
                if (NamesAFolderAsTemplate(item)) {
                    return true;
                }
            }
        }
        return false;
    }

    std::filesystem::path _assets;
    engine::Engine _engine;
};

}  // namespace fuzz
