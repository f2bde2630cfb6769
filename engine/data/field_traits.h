// How authored fields are described. A class lists its authored fields once, in a member template
//
//     template <class V> void VisitFields(V& v) { v("_speed", _speed); v("_target", _target); }
//
// and that one list serves loading from JSON, writing JSON (debugging, saves), and remapping
// references when a hierarchy is copied. Field types: bool, integers, float, double, std::string,
// enums, Vec2/Vec3/Vec4/Quat, Ref<SceneNode>, Ref<SomeComponent>, std::vector of any of these,
// plain structs that have a VisitFields of their own, and std::optional of any of these for a
// field whose absence means something else than any value it could hold. A type with
// OnAfterDeserialize() is told after it was filled from data; one with OnBeforeSerialize() before
// it is written.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class SceneNode;

// A visitor that accepts any field; used only to detect VisitFields.
struct AnyFieldVisitor {
    template <class T>
    void operator()(std::string_view, T&) {}
};

template <class T>
concept HasFields = requires(T& t, AnyFieldVisitor& v) {
    t.VisitFields(v);
};

template <class T>
concept HasAfterDeserialize = requires(T& t) {
    t.OnAfterDeserialize();
};

template <class T>
concept HasBeforeSerialize = requires(T& t) {
    t.OnBeforeSerialize();
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Value = T;
};

// Optional names for an enum in authored data: specialise with a `NAMES` array whose index is
// the enum's value, e.g. `static constexpr std::array<std::string_view, 3> NAMES{"A", "B", "C"};`.
// Without it, an enum is read and written as its number.
template <class E>
struct EnumNames {};

template <class E>
concept HasEnumNames = requires {
    EnumNames<E>::NAMES;
};

}  // namespace engine
