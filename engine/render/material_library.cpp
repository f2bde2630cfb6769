// MaterialLibrary: named shared materials, filled by code and by JSON material files read through
// the authored-data field reader.
#include "engine/render/material_library.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/exception_message.h"
#include "engine/core/log.h"
#include "engine/core/safe_file.h"
#include "engine/core/text_escape.h"
#include "engine/data/data_limits.h"
#include "engine/data/field_reader.h"
#include "engine/data/json_reader.h"
#include "engine/render/asset_path.h"

namespace engine {

namespace {

// Keeps one shared Material per name and overwrites it in place, so pointers already handed out
// follow a redefinition. LoadFolder passes sorted paths to LoadFile, which turns exceptions from
// ReadFile into a logged failure; ReadFile parses and checks a whole file before its first Add.
// The current library is a plain non-owning pointer, set by MakeCurrent and cleared by the
// destructor.
MaterialLibrary* current = nullptr;

// The top level of a material file.
struct MaterialFile {
    std::vector<Material> materials;

    template <class V>
    void VisitFields(V& v) {
        v("materials", materials);
    }
};

Material DefaultMaterial() {
    Material material;
    material.name = std::string(MaterialLibrary::DEFAULT_NAME);
    return material;
}

}  // namespace

MaterialLibrary::MaterialLibrary(std::filesystem::path assetsRoot)
    : _assetsRoot(std::move(assetsRoot)) {
    Add(DefaultMaterial());
}

MaterialLibrary::~MaterialLibrary() {
    // Another library may have been made current since, and its pointer must survive this one's
    // end.
    if (current == this) {
        current = nullptr;
    }
}

MaterialLibrary* MaterialLibrary::Current() {
    return current;
}

void MaterialLibrary::MakeCurrent() {
    current = this;
}

std::shared_ptr<Material> MaterialLibrary::Fallback() {
    // Built on the first call and independent of any library; callers share the one object, so a
    // change made through it reaches them all.
    static const std::shared_ptr<Material> fallback = std::make_shared<Material>(DefaultMaterial());
    return fallback;
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) const {
    const auto it = _materials.find(name);
    return it != _materials.end() ? it->second : nullptr;
}

std::shared_ptr<Material> MaterialLibrary::Get(std::string_view name) {
    if (std::shared_ptr<Material> material = Find(name)) {
        return material;
    }
    // try_emplace reports an insertion only the first time a name is seen, which limits the
    // warning to one per name.
    if (_warned.try_emplace(std::string(name), true).second) {
        Log::Warning("MaterialLibrary: no material named '" + std::string(name) + "'; '" +
                     std::string(DEFAULT_NAME) + "' is used");
    }
    // The constructor added this entry and nothing erases from the map, so the result is not null.
    return Find(DEFAULT_NAME);
}

std::shared_ptr<Material> MaterialLibrary::Add(Material material) {
    const auto it = _materials.find(material.name);
    if (it != _materials.end()) {
        *it->second = std::move(material);
        return it->second;
    }
    // The key is copied out first because the next line moves the material, name included.
    std::string name = material.name;
    auto shared = std::make_shared<Material>(std::move(material));
    _materials.emplace(std::move(name), shared);
    return shared;
}

bool MaterialLibrary::LoadFile(std::string_view path) {
    try {
        return ReadFile(path);
    } catch (const std::exception& caught) {
        Log::Error("MaterialLibrary: " + TextEscape::Printable(path) + ": " +
                   ExceptionMessage::Of(caught));
        return false;
    }
}

bool MaterialLibrary::ReadFile(std::string_view path) {
    const std::string quoted = "'" + TextEscape::Printable(path) + "'";
    if (const std::string problem = AssetPath::Problem(path); !problem.empty()) {
        Log::Error("MaterialLibrary: material file path " + quoted + " " + problem);
        return false;
    }
    FieldReader reader{std::string(path), nullptr};
    const SafeFile::Result text =
        SafeFile::ReadInside(_assetsRoot, path, DataLimits::MAX_FILE_BYTES);
    nlohmann::json json;
    JsonReader::Fault fault;
    if (!text.ok) {
        reader.Fail({}, text.error);
    } else if (!JsonReader::Parse(text.text, json, fault)) {
        reader.Fail(fault.path, fault.what);
    }
    MaterialFile file;
    reader.Read(json, "", file);
    // Testing Ok() in the condition skips the loop after a failed read and stops it at the first
    // bad material.
    for (size_t i = 0; i < file.materials.size() && reader.Ok(); ++i) {
        const Material& material = file.materials[i];
        std::string where = "/materials";
        FieldReader::AppendIndex(where, i);
        // An empty texture means none and must not reach AssetPath::Problem, which rejects empty
        // paths. Only the path's text is checked here, so a texture file that does not exist is no
        // fault at this point.
        if (material.name.empty()) {
            reader.Fail(where + "/name", "a material needs a name");
        } else if (!material.texture.empty()) {
            if (const std::string problem = AssetPath::Problem(material.texture);
                !problem.empty()) {
                reader.Fail(where + "/texture",
                            "texture path '" + material.texture + "' " + problem);
            }
        }
    }
    if (!reader.Ok()) {
        Log::Error("MaterialLibrary: " + reader.Error() + "; no material of the file is added");
        return false;
    }
    // Nothing was added before this point, so a faulty file leaves the library as it was. If a
    // file names a material twice, the later entry overwrites the earlier one in place.
    for (Material& material : file.materials) {
        Add(std::move(material));
    }
    return true;
}

int MaterialLibrary::LoadFolder(std::string_view folder) {
    std::vector<std::string> files;
    std::error_code ec;
    const std::filesystem::path dir = AssetPath::Resolve(_assetsRoot, folder);
    // With the error_code overloads a missing folder ends the loop at once instead of throwing,
    // leaving the list empty.
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->path().extension() == ".json") {
            // LoadFile wants paths relative to the assets folder, so the folder is put back in
            // front: "materials" and "factory.json" give "materials/factory.json".
            files.push_back(std::string(folder) + "/" + it->path().filename().string());
        }
    }
    // Directory iteration has no specified order. Sorting fixes which file wins when two define
    // the same material: the last by name.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const std::string& file : files) {
        // A file that fails counts as 0 and does not stop the ones after it.
        loaded += LoadFile(file) ? 1 : 0;
    }
    return loaded;
}

}  // namespace engine
