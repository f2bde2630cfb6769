// The registered description of a component class: its name in authored data, how to make one,
// how to copy one, and how to read, write and remap its authored fields. One description per
// class, built from the class's own VisitFields list.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/data/field_traits.h"

namespace engine {

class Component;
class FieldReader;
class FieldWriter;

// Source object id -> its copy, for the references inside a copied hierarchy.
using RefRemap = std::unordered_map<uint64_t, Object*>;

inline uint64_t RemapKey(ObjectId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// Points every Ref field that names an object of the copied hierarchy at that object's copy.
class RefRemapper {
public:
    explicit RefRemapper(const RefRemap& remap) : _remap(remap) {}

    template <class T>
    void operator()(std::string_view, T& field) {
        Visit(field);
    }

    template <class T>
    void Visit(T& value) {
        if constexpr (IsRef<T>::value) {
            auto found = _remap.find(RemapKey(value.Id()));
            if (found != _remap.end()) {
                value = static_cast<typename IsRef<T>::Target*>(found->second);
            }
        } else if constexpr (IsVector<T>::value) {
            // Elements that cannot hold references (vector<bool> has no element references).
            if constexpr (!std::is_same_v<typename IsVector<T>::Element, bool>) {
                for (auto& element : value) {
                    Visit(element);
                }
            }
        } else if constexpr (IsOptional<T>::value) {
            if (value.has_value()) {
                Visit(*value);
            }
        } else if constexpr (HasFields<T>) {
            // A record that keeps a table beside its authored lists (a serialized dictionary)
            // is mirrored into its lists first and rebuilt from them after, so the copy's table
            // names the copied objects too and keeps what was changed at run time.
            if constexpr (HasBeforeSerialize<T>) {
                value.OnBeforeSerialize();
            }
            value.VisitFields(*this);
            if constexpr (HasAfterDeserialize<T>) {
                value.OnAfterDeserialize();
            }
        }
    }

private:
    const RefRemap& _remap;
};

struct ComponentType {
    std::string name;
    std::unique_ptr<Component> (*create)() = nullptr;  // null: not default-constructible
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    void (*remapRefs)(Component&, const RefRemap&) = nullptr;
    // Filled when the type is registered for authored data (ComponentRegistry).
    void (*readFields)(Component&, FieldReader&) = nullptr;
    void (*writeFields)(Component&, FieldWriter&) = nullptr;
    // The frame hooks (a bit per ComponentHook) the class was seen not to override; learned at
    // run time (Component's header), so kept beside the class's constant description.
    mutable uint8_t idleHooks = 0;
    // Types (ComponentCast's keys) the class was found not to be, learned at run time; a fixed
    // number, so that learning one never allocates (later ones are simply not remembered).
    static constexpr size_t REMEMBERED_MISSES = 16;
    mutable std::array<const void*, REMEMBERED_MISSES> notA{};
    mutable size_t notACount = 0;

    bool IsNot(const void* key) const {
        for (size_t i = 0; i < notACount; ++i) {
            if (notA[i] == key) {
                return true;
            }
        }
        return false;
    }
    void RememberIsNot(const void* key) const {
        if (notACount < notA.size()) {
            notA[notACount++] = key;
        }
    }
};

template <class T>
concept HasTypeName = requires {
    std::string_view{T::TYPE_NAME};
};

template <class T>
ComponentType& ComponentTypeOf() {
    static ComponentType type = [] {
        ComponentType made;
        if constexpr (HasTypeName<T>) {
            made.name = std::string(T::TYPE_NAME);
        } else {
            made.name = typeid(T).name();
        }
        if constexpr (std::is_default_constructible_v<T>) {
            made.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
        static_assert(std::is_copy_constructible_v<T>,
                      "components must be copyable: instantiate and duplicate copy them");
        made.clone = [](const Component& source) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(source));
        };
        if constexpr (HasFields<T>) {
            made.remapRefs = [](Component& component, const RefRemap& remap) {
                RefRemapper remapper(remap);
                static_cast<T&>(component).VisitFields(remapper);
            };
        }
        return made;
    }();
    return type;
}

}  // namespace engine
