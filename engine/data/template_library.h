// The templates of authored data, loaded on demand and kept. A template is a JSON file under the
// assets folder (format: scene_loader.h) whose node tree becomes a prototype: a SceneNode tree
// that belongs to no scene, owned by the library. Its components never wake; it is only copied
// (Scene::Instantiate, or a template instance in another file). Prototypes stay until Clear()
// or the library's destruction; references to them read as empty afterwards.
//
// Paths come from authored data, so they must stay inside the assets folder: absolute paths,
// "..", backslashes, control characters (a NUL would cut the path short) and paths that a
// symbolic link leads outside are refused. Templates loading inside one another (as instances or
// references) nest at most DataLimits::MAX_TEMPLATE_DEPTH deep (data_limits.h).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/load_budget.h"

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

    // What a copy of a template adds to the tree it goes into.
    struct CopySize {
        LoadBudget::Cost cost;
        // Levels of nodes, 1 for a template of one node.
        size_t height = 0;
    };
    // For loaders: as Get, for a template whose root would stand `level` levels deep (1: a root)
    // in the tree a load builds. A template read now charges what it makes to `budget` and may
    // not reach past DataLimits::MAX_NODE_DEPTH from there. `size` receives what a copy adds.
    const SceneNode* Get(std::string_view path, size_t level, LoadBudget& budget, CopySize& size,
                         std::string& error);

    // The normalised path a prototype root was loaded from, or empty for any other node.
    std::string_view PathOf(const SceneNode& node) const;
    size_t LoadedCount() const { return _prototypes.size(); }
    // Destroys every prototype. Not allowed while a template is loading.
    void Clear();

    // Checks that an authored `path` names a file inside the assets folder; on success
    // `normalised` holds the form prototypes are cached under ("templates/car.json").
    bool CheckPath(std::string_view path, std::string& normalised, std::string& error) const;

private:
    struct Prototype {
        std::unique_ptr<SceneNode> root;
        CopySize size;
    };

    // The cycle or the too deep nesting that loading `normalised` now would make; empty if none.
    std::string NestingFault(const std::string& normalised) const;

    std::filesystem::path _root;
    const ComponentRegistry& _registry;
    std::map<std::string, Prototype, std::less<>> _prototypes;
    // The templates being loaded, outermost first: a path met again here is a cycle.
    std::vector<std::string> _loading;
};

}  // namespace engine
