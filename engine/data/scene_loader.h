// Builds scenes and template prototypes from authored JSON files.
//
// Scene file:     {"name": "Game", "buildIndex": 0, "objects": [NODE, ...]}
//                 "name" and "buildIndex" default to the scene's current identity.
// Template file:  {"object": NODE}
//
// NODE:  {"name": "Body",                        required
//         "active": true, "layer": 0, "tag": "Untagged",
//         "position": [0, 0, 0],                 local, world units
//         "rotation": [0, 0, 0],                 local, Euler degrees (engine/math/rotation.h)
//         "scale": [1, 1, 1],
//         "mesh": {"mesh": "box", "material": "Belt", "castShadows": true},
//                                                a short form (authoring_rules.h): here a
//                                                MeshHolder and a MeshRenderer, made before the
//                                                node's "components"
//         "components": [{"type": "Mover",       a name given to ComponentRegistry
//                         "enabled": true,
//                         "fields": {...}}],     read by FieldReader (field_reader.h); a preset
//                                                key may stand for several fields, e.g.
//                                                "anchor": "top" in a RectTransform's
//         "children": [NODE, ...]}
// or an instance of a template, a copy of its whole tree with the overrides given:
//        {"template": "templates/car.json",      relative to the assets folder
//         "name": "...", "active": ..., "position": [...], "rotation": [...], "scale": [...],
//         "overrides": {"Body/WheelFL": {        a node path inside the copy ("" the root)
//                         "MeshRenderer": {"material": "Red"},   fields of the node's first
//                                                                component of that type
//                         "mesh": {"material": "Red"},           or through a short form
//                         "active": false, "position": [...],    placement, as on an instance
//                         "children": [NODE, ...]}},             nodes added under that node
//         "children": [NODE, ...]}               nodes added under the copy's root
// Fields an override leaves out keep the template's values. Keys other than these are errors,
// so a misspelt key does not pass silently; so are override paths, component types and fields
// the copy does not have. A field with a name check (authoring_rules.h: materials, meshes,
// sprites, fonts, animator controllers in the game) must name something known.
//
// Files are kept in one canonical layout (data_formatter.h, json_layout.h): write them freely,
// then run scripts/format-data.sh; scripts/test.sh fails on a file not in that form.
//
// References (Ref fields) are strings. One ending in ".json" names a template file: a
// Ref<SceneNode> gets the template's root prototype, a Ref<T> the first T on that root. Any other
// string is a node path of '/'-separated names: in a scene file from the file's roots
// ("Factory/BodyStation/Arm"), in a template file from the template's root ("" or "." is the
// root itself, "Wheels/FrontLeft" a descendant). A Ref<T> takes the first T on the node named.
// null is an empty reference. Fields are read only after every node of the file exists, so a
// reference may name a node that comes later in the file.
//
// Limits (data_limits.h): a scene file holds at most 64 MB, a template file 16 MB; arrays and
// objects nest at most 1024 deep, nodes 256 levels (through template instances), templates 64
// inside one another; one load makes at most about a million nodes, four million components and
// 256 MB of authored data, template copies included. A key given twice in one object, a NUL
// byte, a number out of its field's range (1e300 for a float) are faults like any other.
//
// A load builds the whole tree outside the scene. Only when every part succeeded is it handed to
// the scene (Scene::AdoptRoots): every root is in the scene before the first wake, and objects
// wake in file order, an earlier root's components (with its subtree, parents first, each
// node's components in file order) before a later root's. So a manager listed first wakes
// before the screens listed after it, and can already find them. A file with any fault leaves
// the scene untouched and reports the first fault as "<file>: <JSON pointer>: <what is wrong>".
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/data/load_budget.h"
#include "engine/data/template_library.h"

namespace engine {

class ComponentRegistry;
class Scene;
class SceneNode;

struct LoadResult {
    bool ok = false;
    // The first fault, naming the file and the JSON path; empty when ok.
    std::string error;
};

class SceneLoader {
public:
    // Both must outlive the loader. Templates named by the files load through `templates`.
    SceneLoader(const ComponentRegistry& registry, TemplateLibrary& templates);

    // Adds the roots of the scene file `file` to `scene` (nothing is removed: empty the scene
    // first for a fresh load) and gives the scene the file's name and build index.
    LoadResult LoadScene(const std::filesystem::path& file, Scene& scene);

    // Builds the prototype tree of the template file at `path` under `assetsRoot` (also its name
    // in messages and references), its root to stand `level` levels deep, charging what it makes
    // to `budget`; `size` receives what a copy of it adds. Returns null and sets `error` on a
    // fault. TemplateLibrary calls this after checking the path; other code asks the library,
    // which caches and detects cycles.
    std::unique_ptr<SceneNode> LoadTemplate(const std::filesystem::path& assetsRoot,
                                            const std::string& path, size_t level,
                                            LoadBudget& budget, TemplateLibrary::CopySize& size,
                                            std::string& error);

private:
    const ComponentRegistry& _registry;
    TemplateLibrary& _templates;
};

}  // namespace engine
