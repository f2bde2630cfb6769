// The templates of authored data, loaded on demand and kept. A template is a JSON file under the
// assets folder (format: scene_loader.h) whose node tree becomes a prototype: a SceneNode tree
// that belongs to no scene, owned by the library. Its components never wake; it is only copied
// (Scene::Instantiate, or a template instance in another file). Prototypes stay until Clear()
// or the library's destruction; references to them read as empty afterwards.
//
// Paths come from authored data, so they must stay inside the assets folder: absolute paths,
// "..", backslashes, and paths that a symbolic link leads outside are refused.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ComponentRegistry;
class SceneNode;

class TemplateLibrary {
public:
    // `registry` names the component types templates may use; it must outlive the library.
    TemplateLibrary(const std::filesystem::path& assetsRoot, const ComponentRegistry& registry);
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;
    ~TemplateLibrary();

    // The assets folder, made absolute and canonical.
    const std::filesystem::path& AssetsRoot() const { return _root; }

    // The prototype of the template at `path`, relative to the assets folder and '/'-separated
    // ("templates/car.json"), loading it on first use. Returns null and sets `error` (naming the
    // file, the JSON path and the fault) when the path is refused, the file is missing or
    // broken, or the template depends on itself, directly or through others.
    const SceneNode* Get(std::string_view path, std::string& error);
    // As above, writing the error to the log.
    const SceneNode* Get(std::string_view path);

    // The normalised path a prototype root was loaded from, or empty for any other node.
    std::string_view PathOf(const SceneNode& node) const;
    size_t LoadedCount() const { return _prototypes.size(); }
    // Destroys every prototype. Not allowed while a template is loading.
    void Clear();

    // Checks that an authored `path` names a file inside the assets folder; on success
    // `normalised` holds the form prototypes are cached under ("templates/car.json").
    bool CheckPath(std::string_view path, std::string& normalised, std::string& error) const;

private:
    std::filesystem::path _root;
    const ComponentRegistry& _registry;
    std::map<std::string, std::unique_ptr<SceneNode>, std::less<>> _prototypes;
    // The templates being loaded, outermost first: a path met again here is a cycle.
    std::vector<std::string> _loading;
};

}  // namespace engine
