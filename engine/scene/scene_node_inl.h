// Template members of SceneNode (included at the end of scene_node.h).
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/component_type.h"

namespace engine {

template <class Visit>
void SceneNode::ForEachInSubtree(const Visit& visit) {
    // The visit comes before the loop, so children it appends to this node are walked too.
    visit(*this);
    // The index and the size re-read on each pass keep the walk valid when a visit grows the
    // vector, which could invalidate iterators. Removing an already visited sibling would shift
    // the rest and skip one.
    for (size_t i = 0; i < _children.size(); ++i) {
        _children[i]->ForEachInSubtree(visit);
    }
}

template <class T>
T* SceneNode::GetComponent() const {
    for (const auto& component : _components) {
        // A component marked for destruction can still be in the list, so lookups pass over it.
        if (component->_destroyPending) {
            continue;
        }
        if (auto* typed = ComponentCast<T>(*component)) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
void SceneNode::GetComponents(std::vector<T*>& out) const {
    for (const auto& component : _components) {
        if (component->_destroyPending) {
            continue;
        }
        if (auto* typed = ComponentCast<T>(*component)) {
            out.push_back(typed);
        }
    }
}

template <class T>
T* SceneNode::GetComponentInChildren(bool includeInactive) const {
    // A template node starts with the hierarchy flag false, so the scene test keeps templates
    // searchable; in a scene, an inactive node ends the search of its whole branch.
    if (!includeInactive && !_activeInHierarchy && _scene != nullptr) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : _children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void SceneNode::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy && _scene != nullptr) {
        return;
    }
    // Matches are appended and `out` is not cleared, which lets the recursion share one vector.
    GetComponents<T>(out);
    for (const auto& child : _children) {
        child->GetComponentsInChildren<T>(out, includeInactive);
    }
}

template <class T, class... Args>
T& SceneNode::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move, which leaves `component` null.
    T& added = *component;
    AttachComponent(std::move(component), ComponentTypeOf<T>());
    return added;
}

}  // namespace engine
