// The non-template half of FieldWriter: components, rotations and reference names.
#include "engine/data/field_writer.h"

#include <vector>

#include "engine/data/template_library.h"
#include "engine/math/rotation.h"
#include "engine/scene/component.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_node.h"

namespace engine {

FieldWriter::FieldWriter(const SceneNode* base, const TemplateLibrary* templates)
    : _base(base), _templates(templates) {}

// The type's writeFields hands each field back to this writer, whose operator() puts it into
// whatever object _object points at.
nlohmann::json FieldWriter::WriteComponent(Component& component) {
    nlohmann::json object = nlohmann::json::object();
    const ComponentType* type = component.Type();
    if (type != nullptr && type->writeFields != nullptr) {
        nlohmann::json* saved = _object;
        _object = &object;
        type->writeFields(component, *this);
        // Put back rather than cleared, so that a call made while another object is being written
        // returns to that one.
        _object = saved;
    }
    return object;
}

nlohmann::json FieldWriter::WriteQuat(Quat rotation) {
    const Vec3 degrees = EulerFromQuat(rotation);
    return nlohmann::json::array({degrees.x, degrees.y, degrees.z});
}

// Walks from the node up through its parents and joins the names in reverse. With Gun under Hull
// under Ship, the path is Ship/Hull/Gun, or Hull/Gun when Ship is the base.
nlohmann::json FieldWriter::WriteReference(const SceneNode* node) const {
    if (node == nullptr) {
        return nullptr;
    }
    // Inside the tree being written first: a template naming its own root by its file would
    // read back as a template that needs itself.
    if (node == _base) {
        return ".";
    }
    const bool inBase = _base != nullptr && node->IsDescendantOf(*_base);
    // A prototype is looked up only for a parentless node outside the base; when no file is known
    // for it, its path is written instead.
    if (!inBase && _templates != nullptr && node->Parent() == nullptr) {
        const std::string_view file = _templates->PathOf(*node);
        if (!file.empty()) {
            return std::string(file);
        }
    }
    const SceneNode* stop = inBase ? _base : nullptr;
    std::vector<const SceneNode*> chain;
    for (const SceneNode* each = node; each != stop; each = each->Parent()) {
        chain.push_back(each);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) {
            path.push_back('/');
        }
        path.append((*it)->Name());
    }
    return path;
}

}  // namespace engine
