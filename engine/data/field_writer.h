// Writes authored fields to JSON in the form FieldReader reads (see field_reader.h), for
// debugging dumps and round-trip checks. A struct or component with OnBeforeSerialize() is told
// before its fields are written. An empty std::optional field is left out of its object (an
// optional elsewhere, as an array element, cannot be written).
//
// References are written as strings: a template prototype's root as its file (when a template
// library is given), a node inside `base` (when given) as a path relative to it ("." for `base`
// itself), any other node as its path from its scene's roots. A reference to a component is
// written as its node's path; reading it back finds the first component of that type there.
// An empty reference is null.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/data/field_traits.h"
#include "engine/math/types.h"

namespace engine {

class Component;
class SceneNode;
class TemplateLibrary;

class FieldWriter {
public:
    // `base`: the root that node paths are written relative to (a template's root), or null for
    // paths from the scene's roots. `templates`: names prototype roots by their file, or null.
    // Both must outlive the writer.
    explicit FieldWriter(const SceneNode* base = nullptr,
                         const TemplateLibrary* templates = nullptr);

    // The JSON form of any supported field value.
    template <class T>
    nlohmann::json Write(T& value);
    // A component's fields as an object, through its registered type (an empty object for a type
    // that was not registered for authored data).
    nlohmann::json WriteComponent(Component& component);

    // --- called by VisitFields and by registered component types ---

    // Writes `target`'s fields into the object the writer stands on.
    template <class T>
    void WriteFields(T& target);
    template <class T>
    void operator()(std::string_view name, T& field);

private:
    nlohmann::json WriteReference(const SceneNode* node) const;
    static nlohmann::json WriteQuat(Quat rotation);

    const SceneNode* _base = nullptr;
    const TemplateLibrary* _templates = nullptr;
    nlohmann::json* _object = nullptr;
};

// --- template members ---

template <class T>
void FieldWriter::WriteFields(T& target) {
    if constexpr (HasBeforeSerialize<T>) {
        target.OnBeforeSerialize();
    }
    if constexpr (HasFields<T>) {
        if (_object != nullptr) {
            target.VisitFields(*this);
        }
    }
}

template <class T>
void FieldWriter::operator()(std::string_view name, T& field) {
    if (_object == nullptr) {
        return;
    }
    if constexpr (IsOptional<T>::value) {
        // An empty optional field is one whose key is left out.
        if (field.has_value()) {
            (*_object)[std::string(name)] = Write(*field);
        }
    } else {
        (*_object)[std::string(name)] = Write(field);
    }
}

template <class T>
nlohmann::json FieldWriter::Write(T& value) {
    if constexpr (std::is_enum_v<T>) {
        const auto number = static_cast<std::underlying_type_t<T>>(value);
        if constexpr (HasEnumNames<T>) {
            if (number >= 0 && static_cast<size_t>(number) < EnumNames<T>::NAMES.size()) {
                return std::string(EnumNames<T>::NAMES[static_cast<size_t>(number)]);
            }
        }
        return number;
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                         std::is_same_v<T, Vec4>) {
        nlohmann::json array = nlohmann::json::array();
        for (typename T::length_type i = 0; i < T::length(); ++i) {
            array.push_back(value[i]);
        }
        return array;
    } else if constexpr (std::is_same_v<T, Quat>) {
        return WriteQuat(value);
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        Target* target = value.Get();
        if constexpr (std::is_same_v<Target, SceneNode>) {
            return WriteReference(target);
        } else {
            return WriteReference(target != nullptr ? &target->Node() : nullptr);
        }
    } else if constexpr (IsVector<T>::value) {
        nlohmann::json array = nlohmann::json::array();
        if constexpr (std::is_same_v<typename IsVector<T>::Element, bool>) {
            // vector<bool> hands out proxies, not references.
            for (bool element : value) {
                array.push_back(element);
            }
        } else {
            for (auto& element : value) {
                array.push_back(Write(element));
            }
        }
        return array;
    } else if constexpr (HasFields<T>) {
        nlohmann::json object = nlohmann::json::object();
        nlohmann::json* saved = _object;
        _object = &object;
        WriteFields(value);
        _object = saved;
        return object;
    } else {
        static_assert(!sizeof(T*), "FieldWriter: this field type cannot be written");
    }
}

}  // namespace engine
