// Rewrites authored JSON files (scenes, templates, materials, animations) into their canonical
// form: the layout of json_layout.h, and, in scenes and templates, nothing that says what loading
// would assume anyway:
//   - node keys with their default value ("active": true, "layer": 0, "tag": "Untagged", a zero
//     position or rotation, a unit scale, empty "components" or "children") are left out, and
//     node keys come in one order: name, active, layer, tag, position, rotation, scale, short
//     forms, components, children (template instances: template, name, active, position,
//     rotation, scale, overrides, children);
//   - component fields equal to those of a default-made component of the type are left out, as
//     are "enabled": true and an empty "fields";
//   - components a short form stands for, at the front of a node, become that short form, and
//     fields a preset gives become the preset (authoring_rules.h).
// Overrides of template instances are kept as written: their defaults are the template's.
// Other files get the layout only, except the lists registered with AddListDefaults.
// Formatting is lossless: loading a file before and after builds the same objects.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class ComponentRegistry;
struct ComponentType;

class DataFormatter {
public:
    using Json = nlohmann::ordered_json;

    // `registry` knows the component types and authoring rules; it must outlive the formatter.
    explicit DataFormatter(const ComponentRegistry& registry);

    // In a file whose top-level object has the array `key` ({"materials": [...]}), entries' keys
    // whose value equals that in `defaults` are left out.
    void AddListDefaults(std::string key, const nlohmann::json& defaults);

    // The canonical text of `text`. False with `error` when it is not JSON as the loaders read
    // it (json_reader.h: also a duplicate key, a NUL byte, too deep nesting), saying where.
    bool Format(std::string_view text, std::string& out, std::string& error);

private:
    void FormatNode(Json& node);
    void FormatInstance(Json& node);
    void ExpandShortForms(Json& node) const;
    void FoldShortForms(Json& node) const;
    void FormatComponent(Json& component);
    void FormatFields(const ComponentType& type, Json& fields);
    const Json& DefaultsOf(const ComponentType& type);

    const ComponentRegistry& _registry;
    std::map<std::string, Json, std::less<>> _defaults;
    std::map<std::string, Json, std::less<>> _listDefaults;
};

}  // namespace engine
