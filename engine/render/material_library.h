// The materials the game draws with, by name. A MeshRenderer's material is shared: every renderer
// naming "Paint" holds the same Material, and changing it (through the library or the pointer)
// changes them all. The engine owns one library and makes it current; MeshRenderer components
// look materials up through Current() when they wake and when the game swaps their material.
//
// The library always has DEFAULT_NAME (white, smooth). Material files are JSON under the assets
// folder, for example assets/materials/factory.json:
//     {"materials": [{"name": "Paint", "color": [1, 0, 0, 1], "shading": "Flat"},
//                    {"name": "Sign", "texture": "textures/sign.png", "emission": [1, 1, 0]}]}
// Fields not given keep the defaults of Material.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/material.h"

namespace engine {

class MaterialLibrary {
public:
    static constexpr std::string_view DEFAULT_NAME = "Default";

    // `assetsRoot` is the folder material files and texture paths are relative to.
    explicit MaterialLibrary(std::filesystem::path assetsRoot = ".");
    MaterialLibrary(const MaterialLibrary&) = delete;
    MaterialLibrary& operator=(const MaterialLibrary&) = delete;
    // Stops being current. Renderers keep the materials they hold.
    ~MaterialLibrary();

    static MaterialLibrary* Current();
    void MakeCurrent();

    // The material named `name`, or null.
    std::shared_ptr<Material> Find(std::string_view name) const;
    // The material named `name`; an unknown name logs one warning (per name) and gives the
    // default material. Never null.
    std::shared_ptr<Material> Get(std::string_view name);
    // Adds `material` under its name. A material of that name already present takes the new
    // values in place, so the renderers that share it see them. Returns the library's material.
    std::shared_ptr<Material> Add(Material material);

    // Adds every material of a file (a path under the assets folder, read as data_limits.h and
    // json_reader.h say: a regular file of at most 16 MB inside the folder, strict JSON). On any
    // fault (unreadable file, bad JSON, a duplicate key, unknown field, a material without a
    // name, a rejected texture path) it logs one error naming the file and where in it (the line
    // and column of a syntax error), adds nothing of that file, and returns false.
    bool LoadFile(std::string_view path);
    // Loads every .json file directly in the folder (default "materials"), in name order.
    // Returns how many files loaded without fault; a missing folder counts as none.
    int LoadFolder(std::string_view folder = "materials");

    // A default material for renderers that find no library; shared, never null.
    static std::shared_ptr<Material> Fallback();

private:
    // LoadFile without its guard against exceptions.
    bool ReadFile(std::string_view path);

    std::filesystem::path _assetsRoot;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> _materials;
    // Unknown names already warned about, so a per-frame lookup does not flood the log.
    std::map<std::string, bool, std::less<>> _warned;
};

}  // namespace engine
