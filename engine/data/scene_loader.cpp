// Scene and template files: parsing, building node trees outside any scene, reading component
// fields once every node exists, and handing the result over.
#include "engine/data/scene_loader.h"

#include <algorithm>
#include <array>
#include <deque>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/exception_message.h"
#include "engine/core/safe_file.h"
#include "engine/core/text_escape.h"
#include "engine/data/authoring_rules.h"
#include "engine/data/component_registry.h"
#include "engine/data/data_limits.h"
#include "engine/data/field_reader.h"
#include "engine/data/json_reader.h"
#include "engine/data/node_finder.h"
#include "engine/data/reference_resolver.h"
#include "engine/data/template_library.h"
#include "engine/scene/component.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_node.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// These lists decide what is refused as unknown, so a key newly read by the code below must be
// added to its list as well. Short forms are accepted in a node in addition to these.
constexpr std::array<std::string_view, 9> NODE_KEYS{
    "name", "active", "layer", "tag", "position", "rotation", "scale", "components", "children"};
// No "layer", "tag" or "components" here: an instance takes those from its template, and changes
// components through "overrides".
constexpr std::array<std::string_view, 8> INSTANCE_KEYS{
    "template", "name", "active", "position", "rotation", "scale", "overrides", "children"};
// Keys of an override entry other than component types and short forms.
constexpr std::array<std::string_view, 6> OVERRIDE_NODE_KEYS{"name",     "active", "position",
                                                             "rotation", "scale",  "children"};
constexpr std::array<std::string_view, 3> COMPONENT_KEYS{"type", "enabled", "fields"};
constexpr std::array<std::string_view, 3> SCENE_KEYS{"name", "buildIndex", "objects"};
constexpr std::array<std::string_view, 1> TEMPLATE_KEYS{"object"};

std::string JoinKeys(std::span<const std::string_view> keys) {
    std::string joined;
    for (std::string_view key : keys) {
        joined.append(joined.empty() ? "" : ", ").append(key);
    }
    return joined;
}

// One file being read: its reader (which holds the first fault), the roots built so far, and the
// components whose fields wait for the second pass. Its roots stand `level` levels deep (1: the
// roots of the tree; more for a template read for an instance deeper down), and what it makes is
// charged to the budget of the whole load.
class FileBuild final : public ReferenceResolver {
public:
    // The reader is given this object as its resolver, so the build must stay where it was made
    // for as long as the reader is used.
    FileBuild(const ComponentRegistry& registry, TemplateLibrary& templates, std::string name,
              bool isTemplate, size_t level, LoadBudget& budget)
        : _registry(registry),
          _templates(templates),
          _isTemplate(isTemplate),
          _level(level),
          _budget(budget),
          _reader(std::move(name), this) {}

    const std::string& Error() const { return _reader.Error(); }
    std::vector<std::unique_ptr<SceneNode>>& Roots() { return _roots; }
    // What a copy of the file's tree adds (for a template).
    TemplateLibrary::CopySize Size() const { return {_cost, _height}; }

    // The file's size is charged before parsing, so a text that would pass the byte limit is never
    // turned into a document. The charge also enters _cost, which is how a copy of a template
    // comes to count the bytes of its file.
    bool Parse(const SafeFile::Result& file, Json& document) {
        if (!file.ok) {
            return _reader.Fail({}, file.error);
        }
        if (!Charge({0, 0, file.text.size()}, {})) {
            return false;
        }
        JsonReader::Fault fault;
        return JsonReader::Parse(file.text, document, fault) ||
               _reader.Fail(fault.path, fault.what);
    }

    // `name` and `buildIndex` come in holding the caller's defaults and keep them when the file
    // lacks the keys. A file without "objects" is a valid scene with no roots.
    bool BuildScene(const Json& document, std::string& name, int& buildIndex) {
        if (!Expect(document, Json::value_t::object, "", "a scene object") ||
            !CheckKeys(document, "", SCENE_KEYS, "a scene file") ||
            !ReadOptional(document, "", "name", name) ||
            !ReadOptional(document, "", "buildIndex", buildIndex)) {
            return false;
        }
        auto objects = document.find("objects");
        if (objects == document.end()) {
            return true;
        }
        if (!Expect(*objects, Json::value_t::array, "/objects", "an array of nodes")) {
            return false;
        }
        for (size_t i = 0; i < objects->size(); ++i) {
            std::string path = "/objects";
            FieldReader::AppendIndex(path, i);
            std::unique_ptr<SceneNode> root = BuildNode((*objects)[i], path, _level);
            if (root == nullptr) {
                return false;
            }
            _roots.push_back(std::move(root));
        }
        return true;
    }

    // Leaves exactly one root in _roots on success; LoadTemplate and the node paths of a template
    // file both rely on that.
    bool BuildTemplate(const Json& document) {
        if (!Expect(document, Json::value_t::object, "", "a template object") ||
            !CheckKeys(document, "", TEMPLATE_KEYS, "a template file")) {
            return false;
        }
        auto object = document.find("object");
        if (object == document.end()) {
            return _reader.Fail({}, "missing \"object\", the template's root node");
        }
        std::unique_ptr<SceneNode> root = BuildNode(*object, "/object", _level);
        if (root == nullptr) {
            return false;
        }
        _roots.push_back(std::move(root));
        return true;
    }

    // The second pass: every node exists now, so references resolve in any direction.
    bool ReadFields() {
        // Entries run in the order they were queued: a plain node's components before those of its
        // children. Names are checked after the read, on the same fields object, so values that
        // came from a preset are checked too.
        for (const Pending& pending : _pending) {
            if (!_reader.ReadComponent(*pending.component, *pending.fields, pending.path) ||
                !CheckNames(*pending.component, *pending.fields, pending.path)) {
                return false;
            }
        }
        return true;
    }

    // Called back by the reader during ReadFields, when the roots are complete. In a template file
    // the path starts at the root, so an empty one names the root itself; in a scene file the
    // first part has to pick a root, so an empty one is an error.
    SceneNode* ResolveReference(std::string_view reference, std::string& error) override {
        if (IsTemplateReference(reference)) {
            std::string fault;
            TemplateLibrary::CopySize size;
            // A reference copies nothing, so `size` is dropped here and the target's cost does not
            // enter this file's own cost.
            const SceneNode* prototype = _templates.Get(reference, _level, _budget, size, fault);
            if (prototype == nullptr) {
                error = "reference \"" + std::string(reference) + "\": " + fault;
                return nullptr;
            }
            // Prototypes are handed out const so that nobody edits them by accident; a reference
            // field still names one, for copying it later.
            return const_cast<SceneNode*>(prototype);
        }
        SceneNode* node = nullptr;
        if (_isTemplate) {
            node = _roots.empty() ? nullptr : _finder.Find(*_roots.front(), reference);
        } else if (reference.empty()) {
            error = "empty reference (write null for none)";
            return nullptr;
        } else {
            IndexRoots();
            // "World/Enemy/Gun" is cut at the first slash: World is looked up among the roots,
            // then Enemy/Gun is searched below it. Without a slash, substr gives the whole
            // reference and the root itself is the answer.
            const size_t slash = reference.find('/');
            if (auto root = _rootsByName.find(reference.substr(0, slash));
                root != _rootsByName.end()) {
                node = slash == std::string_view::npos
                           ? root->second
                           : _finder.Find(*root->second, reference.substr(slash + 1));
            }
        }
        if (node == nullptr) {
            error = "reference \"" + std::string(reference) + "\" resolves to nothing";
        }
        return node;
    }

private:
    // One component waiting for its fields. Neither pointer owns anything: `component` lives in
    // the tree being built, and `fields` in the parsed document, in _made or in a static object.
    // All of these have to stay in place until ReadFields is done.
    struct Pending {
        Component* component;
        const Json* fields;
        std::string path;
    };

    // The first root of each name, so that a scene of many roots resolves each reference at once.
    // Made on the first reference (every root exists by then).
    void IndexRoots() {
        if (_rootsIndexed) {
            return;
        }
        _rootsIndexed = true;
        _rootsByName.reserve(_roots.size());
        for (const auto& root : _roots) {
            // The keys are views of the roots' names, so no root may be renamed once the index is
            // made.
            _rootsByName.try_emplace(root->Name(), root.get());
        }
    }

    // Keeps two sums: the budget of the whole load, and _cost for this file's tree alone. When a
    // scene holds two copies of a template of 3 nodes, its _cost grows by 6 nodes, while the
    // budget also carries the 3 of the prototype if this load was the one to read it.
    bool Charge(const LoadBudget::Cost& cost, std::string_view path) {
        std::string fault;
        if (!_budget.Charge(cost, fault)) {
            return _reader.Fail(path, fault);
        }
        _cost += cost;
        return true;
    }

    // Nodes at `level` (from the roots of the whole tree) may be made here.
    bool CheckLevel(size_t level, std::string_view path, std::string_view what) {
        if (level > DataLimits::MAX_NODE_DEPTH) {
            return _reader.Fail(path, std::string(what) + " nest more than " +
                                          std::to_string(DataLimits::MAX_NODE_DEPTH) +
                                          " levels deep (counting the template instances "
                                          "around them)");
        }
        // Turns a level of the whole tree into a height within this file: for a file whose roots
        // stand at level 3, a node at level 5 gives 5 + 1 - 3 = 3 levels. `level` is never less
        // than _level, so the subtraction cannot wrap.
        _height = std::max(_height, level + 1 - _level);
        return true;
    }

    // Relies on Fail returning false, as do the other checks here, so that a check and its report
    // make one expression that callers can chain with ||.
    bool Expect(const Json& value, Json::value_t type, std::string_view path,
                std::string_view what) {
        return value.type() == type ||
               _reader.Fail(path, "expected " + std::string(what) + ", found " +
                                      FieldReader::Describe(value));
    }

    // Refuses a misspelt key instead of ignoring it, and lists the known ones in the fault.
    bool CheckKeys(const Json& object, const std::string& path,
                   std::span<const std::string_view> allowed, std::string_view what) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
                std::string keyPath = path;
                FieldReader::AppendKey(keyPath, it.key());
                return _reader.Fail(keyPath, "unknown key \"" + it.key() + "\" in " +
                                                 std::string(what) +
                                                 " (known: " + JoinKeys(allowed) + ")");
            }
        }
        return true;
    }

    // An absent key is no fault and leaves `out` as the caller set it, so each caller puts its
    // default there first. The path is put together only when there is a value to read.
    template <class T>
    bool ReadOptional(const Json& object, const std::string& path, std::string_view key, T& out) {
        auto found = object.find(key);
        if (found == object.end()) {
            return true;
        }
        std::string keyPath = path;
        FieldReader::AppendKey(keyPath, key);
        return _reader.Read(*found, keyPath, out);
    }

    // Placement and activity, shared by plain nodes and template instances.
    bool ReadNodeSettings(const Json& object, const std::string& path, SceneNode& node) {
        // Starts from what the node has now, so that absent keys keep the template's placement in
        // an instance or override, and a new node's own defaults in a plain node. All four values
        // are read before the first is applied.
        bool active = node.ActiveSelf();
        Vec3 position = node.LocalPosition();
        Quat rotation = node.LocalRotation();
        Vec3 scale = node.LocalScale();
        if (!ReadOptional(object, path, "active", active) ||
            !ReadOptional(object, path, "position", position) ||
            !ReadOptional(object, path, "rotation", rotation) ||
            !ReadOptional(object, path, "scale", scale)) {
            return false;
        }
        // Outside a scene this only records the flag; activity is settled on adoption.
        node.SetActive(active);
        node.SetLocalPosition(position);
        node.SetLocalRotation(rotation);
        node.SetLocalScale(scale);
        return true;
    }

    // Builds one node with everything below it, or records the fault in the reader and returns
    // null. On failure the partial tree is freed while _pending may still point into it, so
    // ReadFields may run only after the whole build succeeded.
    std::unique_ptr<SceneNode> BuildNode(const Json& object, const std::string& path,
                                         size_t level) {
        if (!Expect(object, Json::value_t::object, path, "a node object")) {
            return nullptr;
        }
        // Decided before the keys are checked, because an instance and a plain node allow
        // different ones.
        if (object.contains("template")) {
            return BuildInstance(object, path, level);
        }
        // Depth and budget are checked before the node is made and before its children are
        // visited, so the recursion ends at the depth limit.
        if (!CheckLevel(level, path, "nodes") || !Charge({1, 0, 0}, path)) {
            return nullptr;
        }
        if (!CheckNodeKeys(object, path)) {
            return nullptr;
        }
        auto nameValue = object.find("name");
        std::string name;
        if (nameValue == object.end()) {
            _reader.Fail(path, "missing \"name\"");
            return nullptr;
        }
        int layer = 0;
        std::string tag = "Untagged";
        if (!_reader.Read(*nameValue, path + "/name", name) ||
            !ReadOptional(object, path, "layer", layer) ||
            !ReadOptional(object, path, "tag", tag)) {
            return nullptr;
        }
        auto node = std::make_unique<SceneNode>(std::move(name));
        node->SetLayer(layer);
        node->SetTag(std::move(tag));
        // The order matters: short forms attach their components ahead of the listed ones, so a
        // later override by type finds the short form's component first. Children come last, and
        // their fields are therefore queued after this node's.
        if (!ReadNodeSettings(object, path, *node) || !BuildShortForms(object, path, *node) ||
            !BuildComponents(object, path, *node) || !BuildChildren(object, path, *node, level)) {
            return nullptr;
        }
        return node;
    }

    bool BuildComponents(const Json& object, const std::string& path, SceneNode& node) {
        auto components = object.find("components");
        if (components == object.end()) {
            return true;
        }
        std::string listPath = path + "/components";
        if (!Expect(*components, Json::value_t::array, listPath, "an array of components")) {
            return false;
        }
        for (size_t i = 0; i < components->size(); ++i) {
            std::string entryPath = listPath;
            FieldReader::AppendIndex(entryPath, i);
            if (!BuildComponent((*components)[i], entryPath, node)) {
                return false;
            }
        }
        return true;
    }

    bool BuildComponent(const Json& entry, const std::string& path, SceneNode& node) {
        // Static because _pending keeps a pointer to it beyond this call. It is const like the
        // document's values, so the choice between the two at the end yields a reference and not a
        // temporary copy.
        static const Json NO_FIELDS = Json::object();
        if (!Expect(entry, Json::value_t::object, path, "a component object") ||
            !CheckKeys(entry, path, COMPONENT_KEYS, "a component")) {
            return false;
        }
        auto typeValue = entry.find("type");
        if (typeValue == entry.end()) {
            return _reader.Fail(path, "missing \"type\"");
        }
        std::string typeName;
        bool enabled = true;
        if (!_reader.Read(*typeValue, path + "/type", typeName) ||
            !ReadOptional(entry, path, "enabled", enabled)) {
            return false;
        }
        const ComponentType* type = _registry.Find(typeName);
        if (type == nullptr) {
            return _reader.Fail(path + "/type", "unknown component type \"" + typeName + "\"");
        }
        // A registered type may lack a create function; such a type is known but cannot be listed
        // here.
        if (type->create == nullptr) {
            return _reader.Fail(path + "/type",
                                "component type \"" + typeName + "\" cannot be made from data");
        }
        if (!Charge({0, 1, 0}, path)) {
            return false;
        }
        std::unique_ptr<Component> component = type->create();
        component->SetEnabled(enabled);
        // From here on the node owns the component. The reference is kept because the fields are
        // read only in the second pass.
        Component& attached = node.AttachComponent(std::move(component), *type);
        auto fields = entry.find("fields");
        // A component without "fields" is still read, so that it hears OnAfterDeserialize.
        return AddPending(attached, fields != entry.end() ? *fields : NO_FIELDS, path + "/fields");
    }

    // Queues `fields` for the second pass, a preset key among them expanded first.
    bool AddPending(Component& component, const Json& fields, std::string path) {
        const AuthoringRules::PresetKey* presets =
            _registry.Rules().FindPresets(component.Type()->name);
        // Without a preset the document's own object is queued and nothing is copied. A value that
        // is not an object goes the same way, as there is no key to look for in it.
        if (presets == nullptr || !fields.is_object() || !fields.contains(presets->key)) {
            _pending.push_back({&component, &fields, std::move(path)});
            return true;
        }
        const Json& choice = fields[presets->key];
        std::string keyPath = path;
        FieldReader::AppendKey(keyPath, presets->key);
        std::string name;
        if (!_reader.Read(choice, keyPath, name)) {
            return false;
        }
        const AuthoringRules::Preset* preset = presets->Find(name);
        if (preset == nullptr) {
            return _reader.Fail(keyPath, "unknown " + presets->key + " \"" + name +
                                             "\" (expected one of " + presets->Names() + ")");
        }
        // Works on a copy, since the document is const and the second pass needs an object that
        // outlives this call. `fields` may itself be an element of _made; adding to the end of a
        // deque leaves references to its elements valid.
        Json& expanded = _made.emplace_back(fields);
        // The preset key speaks to the loader only, so it is taken out before the component's
        // fields are read.
        expanded.erase(presets->key);
        for (auto it = preset->fields.begin(); it != preset->fields.end(); ++it) {
            // emplace does nothing when the key is there already, so what the author wrote wins
            // over the preset: fields {"a": 1} with a preset {"a": 5, "b": 2} become {"a": 1, "b":
            // 2}.
            expanded.emplace(it.key(), it.value());
        }
        _pending.push_back({&component, &expanded, std::move(path)});
        return true;
    }

    // Differs from CheckKeys in that registered short forms count as known too. The list for the
    // message is put together only once an unknown key has been found.
    bool CheckNodeKeys(const Json& object, const std::string& path) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            const bool known =
                std::find(NODE_KEYS.begin(), NODE_KEYS.end(), it.key()) != NODE_KEYS.end() ||
                _registry.Rules().FindShortForm(it.key()) != nullptr;
            if (!known) {
                std::string known = JoinKeys(NODE_KEYS);
                for (const AuthoringRules::ShortForm& form : _registry.Rules().ShortForms()) {
                    known.append(", ").append(form.key);
                }
                std::string keyPath = path;
                FieldReader::AppendKey(keyPath, it.key());
                return _reader.Fail(
                    keyPath, "unknown key \"" + it.key() + "\" in a node (known: " + known + ")");
            }
        }
        return true;
    }

    // Short forms make their components first, in the order the forms were registered.
    bool BuildShortForms(const Json& object, const std::string& path, SceneNode& node) {
        // Goes through the registered forms and not through the object's keys, so the order of
        // components on a node does not depend on the order of keys in the file.
        for (const AuthoringRules::ShortForm& form : _registry.Rules().ShortForms()) {
            auto found = object.find(form.key);
            if (found == object.end()) {
                continue;
            }
            std::string formPath = path;
            FieldReader::AppendKey(formPath, form.key);
            std::vector<Json> split;
            if (!SplitShortForm(form, *found, formPath, split)) {
                return false;
            }
            // Each part gets its component even when the author gave none of its keys; its fields
            // object is then empty. OverrideShortForm differs here and skips such parts.
            for (size_t i = 0; i < form.parts.size(); ++i) {
                const ComponentType* type = _registry.Find(form.parts[i].type);
                if (type == nullptr || type->create == nullptr) {
                    return _reader.Fail(formPath, "the short form needs component type \"" +
                                                      form.parts[i].type +
                                                      "\", which is not registered");
                }
                if (!Charge({0, 1, 0}, formPath)) {
                    return false;
                }
                Component& attached = node.AttachComponent(type->create(), *type);
                // `split` ends with this round of the loop while the pending entry keeps a
                // pointer, so the object is moved into _made first. The path is that of the short
                // form, since the author never wrote a separate component.
                _pending.push_back({&attached, &_made.emplace_back(std::move(split[i])), formPath});
            }
        }
        return true;
    }

    // Spreads the keys of a short form's object over its parts, one fields object per part.
    bool SplitShortForm(const AuthoringRules::ShortForm& form, const Json& value,
                        const std::string& path, std::vector<Json>& split) {
        if (!Expect(value, Json::value_t::object, path, "an object")) {
            return false;
        }
        // One entry per part, at the same index as in form.parts. They start as empty objects, so
        // a part that receives no key still has an object for its fields.
        split.assign(form.parts.size(), Json::object());
        for (auto it = value.begin(); it != value.end(); ++it) {
            bool placed = false;
            // A key goes to the first part that lists it and to no other. With parts A (x, y) and
            // B (z), {"x": 1, "z": 2} splits into {"x": 1} for A and {"z": 2} for B.
            for (size_t i = 0; i < form.parts.size() && !placed; ++i) {
                const std::vector<std::string>& fields = form.parts[i].fields;
                if (std::find(fields.begin(), fields.end(), it.key()) != fields.end()) {
                    split[i][it.key()] = it.value();
                    placed = true;
                }
            }
            if (!placed) {
                std::string keyPath = path;
                FieldReader::AppendKey(keyPath, it.key());
                return _reader.Fail(keyPath, "unknown key \"" + it.key() + "\" in \"" + form.key +
                                                 "\" (known: " + ShortFormKeys(form) + ")");
            }
        }
        return true;
    }

    static std::string ShortFormKeys(const AuthoringRules::ShortForm& form) {
        std::string keys;
        for (const AuthoringRules::ShortFormPart& part : form.parts) {
            for (const std::string& field : part.fields) {
                keys.append(keys.empty() ? "" : ", ").append(field);
            }
        }
        return keys;
    }

    // Every non-empty value of a field with a name check must name something known.
    bool CheckNames(const Component& component, const Json& fields, const std::string& path) {
        if (component.Type() == nullptr || !fields.is_object()) {
            return true;
        }
        // Looks at the direct keys of the fields object only; a string inside a nested object or
        // array is not looked up.
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const AuthoringRules::NameCheck* check =
                _registry.Rules().FindNameCheck(component.Type()->name, it.key());
            if (check == nullptr || !it->is_string() || it->get_ref<const std::string&>().empty()) {
                continue;
            }
            std::string fault;
            if (!(*check)(it->get_ref<const std::string&>(), fault)) {
                std::string keyPath = path;
                FieldReader::AppendKey(keyPath, it.key());
                return _reader.Fail(keyPath, fault);
            }
        }
        return true;
    }

    // The children of `node`, which stands at `level`.
    bool BuildChildren(const Json& object, const std::string& path, SceneNode& node, size_t level) {
        auto children = object.find("children");
        if (children == object.end()) {
            return true;
        }
        std::string listPath = path + "/children";
        if (!Expect(*children, Json::value_t::array, listPath, "an array of nodes")) {
            return false;
        }
        for (size_t i = 0; i < children->size(); ++i) {
            std::string childPath = listPath;
            FieldReader::AppendIndex(childPath, i);
            std::unique_ptr<SceneNode> child = BuildNode((*children)[i], childPath, level + 1);
            if (child == nullptr) {
                return false;
            }
            node.AddChild(std::move(child));
        }
        // Overrides may have looked up children of this node already. Dropping its index lets
        // later paths find the new ones.
        _finder.Forget(node);
        return true;
    }

    // A copy of a template whose root stands at `level`.
    std::unique_ptr<SceneNode> BuildInstance(const Json& object, const std::string& path,
                                             size_t level) {
        // The steps below run in a fixed order: check the level, get the prototype, check and
        // charge the copy, copy, then apply settings, overrides and children to the copy. The
        // prototype itself is not changed.
        if (!CheckKeys(object, path, INSTANCE_KEYS, "a template instance")) {
            return nullptr;
        }
        std::string file;
        const std::string templatePath = path + "/template";
        // The level is checked before the template is asked for, since reading one may build
        // further instances inside it. The key is known to exist, because BuildNode comes here
        // only when it does.
        if (!CheckLevel(level, path, "nodes") ||
            !_reader.Read(*object.find("template"), templatePath, file)) {
            return nullptr;
        }
        std::string fault;
        TemplateLibrary::CopySize size;
        // `level` goes along because the template's root will stand there, which lets nested
        // templates count their depth from the root of the whole tree.
        const SceneNode* prototype = _templates.Get(file, level, _budget, size, fault);
        if (prototype == nullptr) {
            _reader.Fail(templatePath, fault);
            return nullptr;
        }
        // Checked before copying, so that a copy too deep or too large is never made.
        if (!CheckLevel(level + size.height - 1, templatePath,
                        "the nodes of a copy of \"" + file + "\" here would") ||
            !Charge(size.cost, templatePath)) {
            return nullptr;
        }
        std::unique_ptr<SceneNode> copy = Scene::CopyTree(*prototype);
        // Starts as the name of the template's root, which an instance without "name" keeps.
        std::string name = copy->Name();
        // Overrides are applied before the instance's own children are added, so their paths are
        // looked up in the template's nodes and not among those children.
        if (!ReadOptional(object, path, "name", name) || !ReadNodeSettings(object, path, *copy) ||
            !BuildOverrides(object, path, file, *copy, level) ||
            !BuildChildren(object, path, *copy, level)) {
            return nullptr;
        }
        copy->SetName(std::move(name));
        return copy;
    }

    // "overrides": {"NODE PATH": ENTRY, ...}, node paths from the instance's root ("" is the root).
    bool BuildOverrides(const Json& object, const std::string& path, const std::string& file,
                        SceneNode& copy, size_t level) {
        auto overrides = object.find("overrides");
        if (overrides == object.end()) {
            return true;
        }
        const std::string listPath = path + "/overrides";
        if (!Expect(*overrides, Json::value_t::object, listPath,
                    "an object of node paths to overrides")) {
            return false;
        }
        // Entries are applied one after another in the order of the parsed object, and each path
        // is looked up in the tree as the entries before it left it, with their new names and
        // children.
        for (auto it = overrides->begin(); it != overrides->end(); ++it) {
            std::string entryPath = listPath;
            FieldReader::AppendKey(entryPath, it.key());
            SceneNode* target = _finder.Find(copy, it.key());
            if (target == nullptr) {
                return _reader.Fail(entryPath,
                                    "template \"" + file + "\" has no node \"" + it.key() + "\"");
            }
            // The target may stand below the instance's root, and children added to it count from
            // there: for an instance at level 2, the path Hull/Gun gives 2 + 2 = 4, so a child
            // added to Gun stands at level 5.
            if (!BuildOverride(it.value(), entryPath, *target,
                               level + LevelsBelow(copy, *target))) {
                return false;
            }
        }
        return true;
    }

    // Counts the steps from `node` up to `root`, 0 when they are the same. `node` must be in the
    // tree of `root`, or the walk runs past the top; the caller has it from a search that started
    // at `root`.
    static size_t LevelsBelow(const SceneNode& root, const SceneNode& node) {
        size_t levels = 0;
        for (const SceneNode* at = &node; at != &root; at = at->Parent()) {
            ++levels;
        }
        return levels;
    }

    // ENTRY: {"ComponentType": {fields}, "shortForm": {...}, "active": ..., "children": [...]},
    // for `node`, which stands at `level`.
    bool BuildOverride(const Json& entry, const std::string& path, SceneNode& node, size_t level) {
        if (!Expect(entry, Json::value_t::object, path, "an object of overrides")) {
            return false;
        }
        std::string name = node.Name();
        if (!ReadOptional(entry, path, "name", name) || !ReadNodeSettings(entry, path, node) ||
            !BuildChildren(entry, path, node, level)) {
            return false;
        }
        node.SetName(std::move(name));
        // The parent's index may hold a view of the old name, so it is dropped right after the
        // rename. The instance's root has no parent yet, as the copy is not attached until it is
        // finished.
        if (node.Parent() != nullptr) {
            _finder.Forget(*node.Parent());
        }
        // A second pass over the entry for the keys not read above. It also stands in for a key
        // check: what is neither a node key, a short form nor a component type is a fault. A short
        // form is tried before a component type, so it wins if both have the same name.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            if (std::find(OVERRIDE_NODE_KEYS.begin(), OVERRIDE_NODE_KEYS.end(), key) !=
                OVERRIDE_NODE_KEYS.end()) {
                continue;
            }
            std::string keyPath = path;
            FieldReader::AppendKey(keyPath, key);
            if (const AuthoringRules::ShortForm* form = _registry.Rules().FindShortForm(key)) {
                if (!OverrideShortForm(*form, it.value(), keyPath, node)) {
                    return false;
                }
                continue;
            }
            const ComponentType* type = _registry.Find(key);
            if (type == nullptr) {
                return _reader.Fail(
                    keyPath, "unknown component type or key \"" + key +
                                 "\" in an override (keys: " + JoinKeys(OVERRIDE_NODE_KEYS) + ")");
            }
            if (!OverrideComponent(*type, it.value(), keyPath, node)) {
                return false;
            }
        }
        return true;
    }

    // Changes a component that the node has already and never adds one. Where a node has several
    // of the type, only the first can be reached this way.
    bool OverrideComponent(const ComponentType& type, const Json& fields, const std::string& path,
                           SceneNode& node) {
        Component* component = FirstOfType(node, type);
        if (component == nullptr) {
            return _reader.Fail(
                path, "node \"" + node.Name() + "\" has no " + type.name + " to override");
        }
        // Goes through AddPending, so a preset key works in an override as it does in a
        // component's "fields".
        return Expect(fields, Json::value_t::object, path, "an object of fields") &&
               AddPending(*component, fields, path);
    }

    bool OverrideShortForm(const AuthoringRules::ShortForm& form, const Json& value,
                           const std::string& path, SceneNode& node) {
        std::vector<Json> split;
        if (!SplitShortForm(form, value, path, split)) {
            return false;
        }
        for (size_t i = 0; i < form.parts.size(); ++i) {
            // A part with none of its keys given is left alone, so its component need not even be
            // on the node.
            if (split[i].empty()) {
                continue;
            }
            const ComponentType* type = _registry.Find(form.parts[i].type);
            if (type == nullptr ||
                !OverrideComponent(*type, _made.emplace_back(std::move(split[i])), path, node)) {
                // Two failures meet here. With a known type, OverrideComponent has already
                // reported the fault and only false is passed on; an unknown type is reported now.
                return type != nullptr ? false
                                       : _reader.Fail(path, "unknown component type \"" +
                                                                form.parts[i].type + "\"");
            }
        }
        return true;
    }

    static Component* FirstOfType(SceneNode& node, const ComponentType& type) {
        for (size_t i = 0; i < node.ComponentCount(); ++i) {
            // Types are compared by address, so the component must have been attached with the
            // very type object that the registry hands out.
            if (node.ComponentAt(i).Type() == &type) {
                return &node.ComponentAt(i);
            }
        }
        return nullptr;
    }

    const ComponentRegistry& _registry;
    TemplateLibrary& _templates;
    const bool _isTemplate;
    const size_t _level;
    // Shared with the other files of the same load, so it is held by reference, while _cost counts
    // this file alone.
    LoadBudget& _budget;
    // What this file's tree holds, and its levels of nodes.
    LoadBudget::Cost _cost;
    // Stays 0 until the first node passes CheckLevel, and is at least 1 for a template that was
    // built.
    size_t _height = 0;
    FieldReader _reader;
    std::vector<std::unique_ptr<SceneNode>> _roots;
    std::unordered_map<std::string_view, SceneNode*> _rootsByName;
    bool _rootsIndexed = false;
    // Serves override paths during the build and node references after it. Code that renames a
    // node or adds children while building has to call Forget, or a lookup may use an outdated
    // index.
    NodeFinder _finder;
    std::vector<Pending> _pending;
    // Fields objects made by the loader (short forms split, presets expanded); a deque keeps
    // the pointers of pending reads valid as it grows.
    std::deque<Json> _made;
};

}  // namespace

// Both are kept by reference and must outlive the loader.
SceneLoader::SceneLoader(const ComponentRegistry& registry, TemplateLibrary& templates)
    : _registry(registry), _templates(templates) {}

// Builds everything apart from `scene` and touches the scene only at the end. Faults in the file
// and exceptions both come back as a failed result with a message.
LoadResult SceneLoader::LoadScene(const std::filesystem::path& file, Scene& scene) {
    const std::string name = file.generic_string();
    try {
        LoadBudget budget;
        FileBuild build(_registry, _templates, name, false, 1, budget);
        // Has to live until ReadFields returns, because the pending entries point into it.
        Json document;
        // The scene's present name and index are the defaults for a file that does not give them.
        std::string sceneName = scene.Name();
        int buildIndex = scene.BuildIndex();
        // The || chain keeps the order and stops at the first failure: parse, then build every
        // node, then read fields. Reading fields sooner would miss reference targets that come
        // later in the file.
        if (!build.Parse(SafeFile::Read(file, DataLimits::MAX_SCENE_FILE_BYTES), document) ||
            !build.BuildScene(document, sceneName, buildIndex) || !build.ReadFields()) {
            return {false, build.Error()};
        }
        // Everything is built and read: from here on nothing can fail, so the scene changes only
        // for a good file. The identity comes first so that waking objects see the new scene.
        scene.SetIdentity(std::move(sceneName), buildIndex);
        scene.AdoptRoots(std::move(build.Roots()));
        return {true, {}};
    } catch (const std::exception& caught) {
        return {false, TextEscape::Printable(name) + ": " + ExceptionMessage::Of(caught)};
    }
}

// `level` is where the template's root will stand in the tree that asks for it, and `budget` is
// that load's own. `size` is set only on success and `error` only on failure.
std::unique_ptr<SceneNode> SceneLoader::LoadTemplate(const std::filesystem::path& assetsRoot,
                                                     const std::string& path, size_t level,
                                                     LoadBudget& budget,
                                                     TemplateLibrary::CopySize& size,
                                                     std::string& error) {
    try {
        FileBuild build(_registry, _templates, path, true, level, budget);
        Json document;
        if (!build.Parse(SafeFile::ReadInside(assetsRoot, path, DataLimits::MAX_FILE_BYTES),
                         document) ||
            !build.BuildTemplate(document) || !build.ReadFields()) {
            error = build.Error();
            return nullptr;
        }
        size = build.Size();
        // The caller becomes the owner of the root. The build and the document end here, which is
        // possible because the pending reads are finished.
        return std::move(build.Roots().front());
    } catch (const std::exception& caught) {
        error = TextEscape::Printable(path) + ": " + ExceptionMessage::Of(caught);
        return nullptr;
    }
}

}  // namespace engine
