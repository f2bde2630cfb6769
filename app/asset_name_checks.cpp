/*
 * Registers a callback for each authored field listed here that names an asset; it returns true
 * for a known name, or false with a fault text. Materials, meshes and controllers are asked of the
 * running engine, while sprites and fonts are looked up from the assets folder. Install only
 * stores the callbacks, and the lookups happen when a load calls them.
 */
#include "app/asset_name_checks.h"

#include <string>
#include <system_error>

#include "engine/animation/animation_library.h"
#include "engine/renderer/sprite_library.h"
#include "engine/runtime/engine.h"

namespace app {
namespace {

bool IsFontName(const std::filesystem::path& assetsRoot, std::string_view name,
                std::string& fault) {
    std::string why;
    std::error_code error;
    // The name is checked before it becomes part of a path, and the error_code overload turns a
    // file system error into "not found" instead of an exception.
    if (!engine::SpriteLibrary::IsValidName(name, why) ||
        !std::filesystem::is_regular_file(assetsRoot / "fonts" / (std::string(name) + ".ttf"),
                                          error)) {
        fault = "unknown font \"" + std::string(name) +
                "\" (a font is a .ttf file under assets/fonts/, named without .ttf)";
        return false;
    }
    return true;
}

}  // namespace

void AssetNameChecks::Install(engine::Engine& engine, const std::filesystem::path& assetsRoot) {
    engine::AuthoringRules& rules = engine.Registry().Rules();
    // The callbacks keep this pointer and ask the engine at check time, so they see the materials,
    // meshes and controllers it has then, not those present at Install.
    engine::Engine* owner = &engine;
    const engine::AuthoringRules::NameCheck isMaterial = [owner](std::string_view name,
                                                                 std::string& fault) {
        if (owner->Materials().Find(name) != nullptr) {
            return true;
        }
        fault = "unknown material \"" + std::string(name) +
                "\" (materials come from the files of assets/materials/)";
        return false;
    };
    rules.AddNameCheck("MeshRenderer", "material", isMaterial);
    // The game's own fields that name the materials it swaps in: a part button's colours and a
    // station's floor while it is selected.
    rules.AddNameCheck("CarPartButton", "_normalColor", isMaterial);
    rules.AddNameCheck("CarPartButton", "_selectedColor", isMaterial);
    rules.AddNameCheck("Workstation", "_selectedMaterial", isMaterial);
    rules.AddNameCheck("MeshHolder", "mesh", [owner](std::string_view name, std::string& fault) {
        return owner->Meshes().Check(name, fault);
    });
    // The path is captured by value because the callback outlives the reference passed to Install.
    rules.AddNameCheck("Image", "sprite", [assetsRoot](std::string_view name, std::string& fault) {
        return engine::SpriteLibrary::IsKnownName(assetsRoot, name, fault);
    });
    rules.AddNameCheck("TextLabel", "font",
                       [assetsRoot](std::string_view name, std::string& fault) {
                           return IsFontName(assetsRoot, name, fault);
                       });
    rules.AddNameCheck(
        "Animator", "controller", [owner](std::string_view name, std::string& fault) {
            return owner->Animators().Library().GetController(name, fault) != nullptr;
        });
}

}  // namespace app
