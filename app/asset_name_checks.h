// Makes scene and template loads check every name they use against what the game has (see
// engine/data/authoring_rules.h): materials (assets/materials/*.json), meshes (primitives or OBJ
// files), sprites (built in or assets/sprites/*.png), fonts (assets/fonts/*.ttf, named without
// the extension) and animator controllers (animation files). An unknown name fails the load with
// the file and the JSON path, instead of a warning when the object is first drawn.
#pragma once

#include <filesystem>

namespace engine {
class Engine;
}

namespace app {

class AssetNameChecks {
public:
    // Adds the checks to the engine's registry. The engine must outlive its loads, as always.
    static void Install(engine::Engine& engine, const std::filesystem::path& assetsRoot);
};

}  // namespace app
