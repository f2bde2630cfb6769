// "Is this component a T?" for the lookups that run every frame (GetComponent, the scene's
// queries, the renderer's walk). A dynamic_cast that fails compares the names of the classes on
// the way, which is slow; whether it fails depends only on the component's class, so each class
// (its ComponentType) remembers the types it is not, and the next lookup of one of those answers
// at once. Successful casts are made as usual.
#pragma once

#include <type_traits>

#include "engine/scene/component.h"
#include "engine/scene/component_type.h"

namespace engine {

// One address per looked-up type.
template <class T>
inline constexpr char COMPONENT_CAST_KEY = 0;

template <class T>
T* ComponentCast(Component& component) {
    using Bare = std::remove_const_t<T>;
    if constexpr (std::is_base_of_v<Bare, Component>) {
        return &component;
    } else {
        const ComponentType* type = component.Type();
        const void* key = &COMPONENT_CAST_KEY<Bare>;
        if (type != nullptr && type->IsNot(key)) {
            return nullptr;
        }
        T* typed = dynamic_cast<T*>(&component);
        if (typed == nullptr && type != nullptr) {
            type->RememberIsNot(key);
        }
        return typed;
    }
}

template <class T>
const T* ComponentCast(const Component& component) {
    return ComponentCast<const T>(const_cast<Component&>(component));
}

}  // namespace engine
