// Template members of Component (included at the end of component.h).
#pragma once

#include "engine/scene/scene_node.h"

namespace engine {

template <class T>
requires std::derived_from<T, Component> Ref<T> Component::Instantiate(const T& source,
                                                                       SceneNode* parent)
const {
    // The downcast relies on the copy having the source's own type, which is T or derived from it.
    // A null result stays null through the cast and gives an empty Ref.
    return Ref<T>(static_cast<T*>(InstantiateComponent(source, parent)));
}

template <class T>
T* Component::GetComponent() const {
    // Null without a node, whereas Node() dereferences unchecked.
    return _node != nullptr ? _node->GetComponent<T>() : nullptr;
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _node != nullptr ? _node->GetComponentInChildren<T>(includeInactive) : nullptr;
}

}  // namespace engine
