/*
 * Rewrites authored JSON into a uniform, shorter text: values equal to their defaults are dropped,
 * component runs and field sets are folded into short forms and presets, and keys are put in a
 * fixed order. Format checks the text, parses it again and sends each node through FormatNode,
 * which recurses into children and hands nodes with a "template" to FormatInstance. Components are
 * reduced against defaults that DefaultsOf gets by writing out a freshly made component and then
 * caches by type name. Data of an unexpected shape is mostly left as it stands, so that loading
 * can still report it.
 */
#include "engine/data/data_formatter.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/text_escape.h"
#include "engine/data/authoring_rules.h"
#include "engine/data/component_registry.h"
#include "engine/data/field_writer.h"
#include "engine/data/json_layout.h"
#include "engine/data/json_reader.h"
#include "engine/scene/component.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_node.h"

namespace engine {
namespace {

using Json = DataFormatter::Json;

constexpr std::array<std::string_view, 9> NODE_ORDER{
    "name", "active", "layer", "tag", "position", "rotation", "scale", "components", "children"};
// "layer" and "tag" are not listed, so on an instance they follow the listed keys in their
// authored order.
constexpr std::array<std::string_view, 8> INSTANCE_ORDER{
    "template", "name", "active", "position", "rotation", "scale", "overrides", "children"};
constexpr std::array<std::string_view, 3> COMPONENT_ORDER{"type", "enabled", "fields"};
constexpr std::array<std::string_view, 3> SCENE_ORDER{"name", "buildIndex", "objects"};

// Equal as loading sees them: numbers compare as the floats fields hold.
bool SameValue(const Json& a, const Json& b) {
    // Comes before the type comparison because 1 and 1.0 have different JSON types yet load alike.
    // Narrowing to float also makes 0.1 equal to 0.10000000149011612, the value a float field
    // holding 0.1 has when widened to double.
    if (a.is_number() && b.is_number()) {
        return static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>());
    }
    if (a.type() != b.type() || a.size() != b.size()) {
        return false;
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i) {
            if (!SameValue(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    if (a.is_object()) {
        // One direction is enough: the sizes are already equal and keys are unique, so if each key
        // of `a` is found in `b`, `b` has no others.
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !SameValue(*it, *other)) {
                return false;
            }
        }
        return true;
    }
    return a == b;
}

bool Holds(const Json& object, std::string_view key, const Json& value) {
    // On a value that is not an object, find returns end, so Holds answers false and EraseIf
    // leaves such a value alone.
    auto found = object.find(key);
    return found != object.end() && SameValue(*found, value);
}

void EraseIf(Json& object, std::string_view key, const Json& value) {
    if (Holds(object, key, value)) {
        object.erase(std::string(key));
    }
}

void EraseIfEmpty(Json& object, std::string_view key) {
    auto found = object.find(key);
    if (found != object.end() && (found->is_array() || found->is_object()) && found->empty()) {
        object.erase(found);
    }
}

// `order` first (those present), then the rest in their authored order; `after` names the key
// that `inserted` keys follow.
void Reorder(Json& object, std::span<const std::string_view> order,
             const std::vector<std::string>& inserted = {}, std::string_view after = {}) {
    Json sorted = Json::object();
    auto move = [&](std::string_view key) {
        auto found = object.find(key);
        // A moved value leaves its key behind in `object`, so the closing pass over all keys meets
        // it again; the test on `sorted` keeps that pass from overwriting the value with the
        // emptied one.
        if (found != object.end() && !sorted.contains(key)) {
            sorted[std::string(key)] = std::move(*found);
        }
    };
    for (std::string_view key : order) {
        move(key);
        // Tested whether or not the node has the `after` key: a node without "scale" still gets
        // its short forms at that place, before "components".
        if (key == after) {
            for (const std::string& extra : inserted) {
                move(extra);
            }
        }
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        move(it.key());
    }
    object = std::move(sorted);
}

}  // namespace

DataFormatter::DataFormatter(const ComponentRegistry& registry) : _registry(registry) {}

// `key` names a top-level array of a document. With "items" and {"count": 1}, Format turns
// {"items": [{"id": "a", "count": 1}]} into {"items": [{"id": "a"}]}. A second call for the same
// key replaces the first defaults. Going through text converts them to the key-ordered JSON type
// used here.
void DataFormatter::AddListDefaults(std::string key, const nlohmann::json& defaults) {
    _listDefaults[std::move(key)] = Json::parse(defaults.dump());
}

bool DataFormatter::Format(std::string_view text, std::string& out, std::string& error) {
    // Checked as the loaders read it first (a duplicate key or text after a NUL would otherwise
    // be dropped without a word), then read again keeping the authored order of keys.
    nlohmann::json checked;
    JsonReader::Fault fault;
    if (!JsonReader::Parse(text, checked, fault)) {
        error = TextEscape::Printable((fault.path.empty() ? "" : fault.path + ": ") + fault.what);
        return false;
    }
    // The second reading and the layout throw for what the first let through, if anything
    // (a number too large for a double is out_of_range, not a parse_error): reported like the
    // rest, with `out` left as it was.
    try {
        Json document = Json::parse(text);
        if (document.is_object()) {
            if (auto objects = document.find("objects");
                objects != document.end() && objects->is_array()) {
                for (Json& node : *objects) {
                    FormatNode(node);
                }
                // Only a document with an "objects" array is given the scene order; the top-level
                // keys of other documents stay as authored.
                Reorder(document, SCENE_ORDER);
            }
            if (auto root = document.find("object"); root != document.end()) {
                FormatNode(*root);
            }
            for (const auto& [key, defaults] : _listDefaults) {
                auto list = document.find(key);
                if (list == document.end() || !list->is_array()) {
                    continue;
                }
                for (Json& entry : *list) {
                    for (auto it = defaults.begin(); it != defaults.end() && entry.is_object();
                         ++it) {
                        EraseIf(entry, it.key(), it.value());
                    }
                }
            }
        }
        out = JsonLayout::Print(document);
        return true;
    } catch (const nlohmann::json::exception& caught) {
        error = TextEscape::Printable(caught.what());
        return false;
    }
}

void DataFormatter::FormatNode(Json& node) {
    if (!node.is_object()) {
        return;
    }
    // Leaves before any default is dropped, so an instance's own "active": true or [1, 1, 1] scale
    // stays as written.
    if (node.contains("template")) {
        FormatInstance(node);
        return;
    }
    // The order of the three steps matters: components are reduced while they are plain, and
    // folding comes last because it refuses a component that still has "enabled", which
    // FormatComponent removes when it is true.
    ExpandShortForms(node);
    if (auto components = node.find("components");
        components != node.end() && components->is_array()) {
        for (Json& component : *components) {
            FormatComponent(component);
        }
    }
    FoldShortForms(node);
    EraseIf(node, "active", true);
    EraseIf(node, "layer", 0);
    EraseIf(node, "tag", "Untagged");
    EraseIf(node, "position", Json::array({0, 0, 0}));
    EraseIf(node, "rotation", Json::array({0, 0, 0}));
    EraseIf(node, "scale", Json::array({1, 1, 1}));
    // Comes after the folding, which may have taken the last component out of the array.
    EraseIfEmpty(node, "components");
    EraseIfEmpty(node, "children");
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (Json& child : *children) {
            FormatNode(child);
        }
    }
    std::vector<std::string> forms;
    for (const AuthoringRules::ShortForm& form : _registry.Rules().ShortForms()) {
        forms.push_back(form.key);
    }
    Reorder(node, NODE_ORDER, forms, "scale");
}

// Formats only the child nodes an instance adds, both its own and those inside override entries;
// other override values are kept even if they equal a default. An entry reduced to nothing stays:
// {"Lamp": {"children": []}} becomes {"Lamp": {}}, and "overrides" goes only when it has no
// entries itself.
void DataFormatter::FormatInstance(Json& node) {
    auto formatChildren = [this](Json& owner) {
        if (auto children = owner.find("children");
            children != owner.end() && children->is_array()) {
            for (Json& child : *children) {
                FormatNode(child);
            }
        }
        EraseIfEmpty(owner, "children");
    };
    formatChildren(node);
    if (auto overrides = node.find("overrides");
        overrides != node.end() && overrides->is_object()) {
        for (Json& entry : *overrides) {
            if (entry.is_object()) {
                formatChildren(entry);
            }
        }
    }
    EraseIfEmpty(node, "overrides");
    Reorder(node, INSTANCE_ORDER);
}

// Short forms become the plain components they stand for, at the front of the node, so that
// defaults are judged on plain fields and the fold sees every node alike.
void DataFormatter::ExpandShortForms(Json& node) const {
    Json expanded = Json::array();
    for (const AuthoringRules::ShortForm& form : _registry.Rules().ShortForms()) {
        auto found = node.find(form.key);
        if (found == node.end()) {
            continue;
        }
        if (!found->is_object()) {
            return;  // broken: left for the loader to report
        }
        // For a form whose first part carries "mesh" and whose second carries "material", {"mesh":
        // "box", "material": "Belt"} gives two components, the first with "mesh" in its fields and
        // the second with "material". A part with no value present still yields a component, with
        // empty fields, because the form stands for the whole run.
        for (const AuthoringRules::ShortFormPart& part : form.parts) {
            Json fields = Json::object();
            for (const std::string& field : part.fields) {
                if (auto value = found->find(field); value != found->end()) {
                    fields[field] = *value;
                }
            }
            expanded.push_back({{"type", part.type}, {"fields", std::move(fields)}});
        }
        node.erase(found);
    }
    if (expanded.empty()) {
        return;
    }
    if (auto components = node.find("components"); components != node.end()) {
        if (!components->is_array()) {
            return;
        }
        // Authored components go behind the expanded ones, matching the order in which a loaded
        // node gets them.
        for (Json& component : *components) {
            expanded.push_back(std::move(component));
        }
    }
    node["components"] = std::move(expanded);
}

// The front components that a short form stands for, in its order, become that short form. A
// form that does not fit stops the folding: later forms' components would otherwise move ahead
// of it on loading.
void DataFormatter::FoldShortForms(Json& node) const {
    auto components = node.find("components");
    if (components == node.end() || !components->is_array()) {
        return;
    }
    for (const AuthoringRules::ShortForm& form : _registry.Rules().ShortForms()) {
        if (components->size() < form.parts.size()) {
            return;
        }
        Json merged = Json::object();
        for (size_t i = 0; i < form.parts.size(); ++i) {
            const Json& component = (*components)[i];
            const AuthoringRules::ShortFormPart& part = form.parts[i];
            // A short form has no place for "enabled" or any other key beside the type and fields,
            // so a component that has one must stay plain or the setting would be lost.
            if (!component.is_object() || !Holds(component, "type", part.type) ||
                component.contains("enabled")) {
                return;
            }
            for (auto it = component.begin(); it != component.end(); ++it) {
                if (it.key() != "type" && it.key() != "fields") {
                    return;
                }
            }
            // A component whose fields were all defaults has lost its "fields" by now; it counts
            // as having none and still folds.
            const Json fields = component.value("fields", Json::object());
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                // A field the form does not carry, a preset key among them, prevents the fold. The
                // node is changed only after every part has fitted, so returning here leaves this
                // form's components whole.
                if (std::find(part.fields.begin(), part.fields.end(), it.key()) ==
                    part.fields.end()) {
                    return;
                }
                merged[it.key()] = it.value();
            }
        }
        components->erase(components->begin(),
                          components->begin() + static_cast<std::ptrdiff_t>(form.parts.size()));
        node[form.key] = std::move(merged);
    }
}

void DataFormatter::FormatComponent(Json& component) {
    if (!component.is_object()) {
        return;
    }
    EraseIf(component, "enabled", true);
    auto typeName = component.find("type");
    // Without a registered type there are no defaults to compare with, so the fields of an unknown
    // component are kept as they are.
    const ComponentType* type = typeName != component.end() && typeName->is_string()
                                    ? _registry.Find(typeName->get_ref<const std::string&>())
                                    : nullptr;
    auto fields = component.find("fields");
    if (type != nullptr && fields != component.end() && fields->is_object()) {
        FormatFields(*type, *fields);
    }
    EraseIfEmpty(component, "fields");
    Reorder(component, COMPONENT_ORDER);
}

// Spreads an authored preset into plain fields, looks for a preset that describes the result, then
// writes that preset's name and whatever it and the defaults do not already say. Spreading first
// means that a preset with overridden fields, or the same values typed out by hand, are judged
// alike.
void DataFormatter::FormatFields(const ComponentType& type, Json& fields) {
    const Json& defaults = DefaultsOf(type);
    const AuthoringRules::PresetKey* presets = _registry.Rules().FindPresets(type.name);
    if (presets != nullptr && fields.contains(presets->key)) {
        const Json& choice = fields[presets->key];
        const AuthoringRules::Preset* preset =
            choice.is_string() ? presets->Find(choice.get_ref<const std::string&>()) : nullptr;
        if (preset == nullptr) {
            return;  // broken: left for the loader to report
        }
        fields.erase(presets->key);
        for (auto it = preset->fields.begin(); it != preset->fields.end(); ++it) {
            // Fields the component gives itself win over the preset's, as they do on loading.
            if (!fields.contains(it.key())) {
                fields[it.key()] = Json::parse(it.value().dump());
            }
        }
    }
    // The value a field would load with: the authored one, else the type's default, else null when
    // neither names it. The pointer refers into `fields` or `defaults` and is only used before
    // either changes.
    auto effective = [&](const std::string& key) -> const Json* {
        auto found = fields.find(key);
        if (found != fields.end()) {
            return &*found;
        }
        auto fallback = defaults.find(key);
        return fallback != defaults.end() ? &*fallback : nullptr;
    };
    const AuthoringRules::Preset* chosen = nullptr;
    // The first preset in registered order that fits completely is taken, even if none was
    // authored. If a preset sets x to 1 and y to 0, and y is 0 by default, then {"x": 1} alone
    // matches it, and only the preset key is kept.
    for (size_t i = 0; presets != nullptr && chosen == nullptr && i < presets->presets.size();
         ++i) {
        const AuthoringRules::Preset& preset = presets->presets[i];
        bool matches = true;
        for (auto it = preset.fields.begin(); it != preset.fields.end() && matches; ++it) {
            const Json* value = effective(it.key());
            matches = value != nullptr && SameValue(*value, Json::parse(it.value().dump()));
        }
        chosen = matches ? &preset : nullptr;
    }
    Json kept = Json::object();
    if (chosen != nullptr) {
        kept[presets->key] = chosen->name;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // Tested before the defaults: the preset's name already stands for this field, and the
        // match has shown that the values agree.
        if (chosen != nullptr && chosen->fields.contains(it.key())) {
            continue;
        }
        if (Holds(defaults, it.key(), it.value())) {
            continue;
        }
        kept[it.key()] = std::move(it.value());
    }
    fields = std::move(kept);
}

const Json& DataFormatter::DefaultsOf(const ComponentType& type) {
    auto found = _defaults.find(type.name);
    if (found != _defaults.end()) {
        return found->second;
    }
    // Stays empty for a type that cannot be created, and then no field of it is dropped as a
    // default.
    Json defaults = Json::object();
    if (type.create != nullptr) {
        // The written form of a default-made component: what a missing field reads as. It is
        // attached to a node of its own, outside any scene, so that it knows its type.
        SceneNode holder("defaults");
        Component& made = holder.AttachComponent(type.create(), type);
        FieldWriter writer;
        const nlohmann::json written = writer.WriteComponent(made);
        defaults = Json::parse(written.dump());
    }
    return _defaults.emplace(type.name, std::move(defaults)).first->second;
}

}  // namespace engine
