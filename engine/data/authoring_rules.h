// What authored files may say beyond plain component fields, registered by the code that knows
// the component types (the engine's own forms at start-up, the app's name checks):
//
//   Name checks  a string field that names something outside the file (a material, a mesh, a
//                sprite, a font, an animator controller). The loader checks every non-empty
//                value when the file loads, so a misspelt name is an error naming the file and
//                the JSON path instead of a warning when the object is first drawn.
//   Short forms  a node key standing for a run of components, their fields spread over one
//                object: "mesh": {"mesh": "box", "material": "Belt"} is a MeshHolder followed by
//                a MeshRenderer. The components come first on the node, before "components".
//   Presets      a key inside a component's fields that picks a named set of field values:
//                "anchor": "top" on a RectTransform. Fields the object gives itself win over the
//                preset's.
// The loader (scene_loader.h) reads these; the data formatter (data_formatter.h) folds authored
// data back into them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class AuthoringRules {
public:
    // True when `name` is known; otherwise false with `fault` saying what is wrong.
    using NameCheck = std::function<bool(std::string_view name, std::string& fault)>;

    struct ShortFormPart {
        std::string type;                 // a registered component type
        std::vector<std::string> fields;  // the fields of that type the short form carries
    };
    struct ShortForm {
        std::string key;  // the node key, lower case so that it never looks like a type name
        std::vector<ShortFormPart> parts;
    };
    struct Preset {
        std::string name;
        nlohmann::json fields;  // an object of field values
    };
    struct PresetKey {
        std::string type;
        std::string key;
        std::vector<Preset> presets;

        const Preset* Find(std::string_view name) const;
        // "a, b, c" for messages.
        std::string Names() const;
    };

    // A second check for the same field replaces the first.
    void AddNameCheck(std::string type, std::string field, NameCheck check);
    // The check for `field` of component type `type`, or null.
    const NameCheck* FindNameCheck(std::string_view type, std::string_view field) const;

    void AddShortForm(ShortForm form);
    // In the order they were added: the order their components take on a node.
    const std::vector<ShortForm>& ShortForms() const { return _shortForms; }
    const ShortForm* FindShortForm(std::string_view key) const;

    // One preset key per component type; a second replaces the first.
    void AddPresets(PresetKey presets);
    const PresetKey* FindPresets(std::string_view type) const;

private:
    struct FieldCheck {
        std::string type;
        std::string field;
        NameCheck check;
    };

    std::vector<FieldCheck> _nameChecks;
    std::vector<ShortForm> _shortForms;
    std::vector<PresetKey> _presets;
};

}  // namespace engine
