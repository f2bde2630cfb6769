// Fills authored fields from JSON. A FieldReader reads one file: it is handed to VisitFields as
// the visitor, reads each named field from the JSON object it stands on, and records the first
// fault as a message "<file>: <JSON pointer>: <fault>". After the first fault it reads nothing
// more, so a caller checks Ok() once at the end.
//
// Value forms: bool as true/false; integers as JSON integers that must fit the field's type;
// float/double as any number; std::string as a string; enums as their number, or as a name when
// EnumNames<E> is specialised (numbers still work); Vec2/Vec3/Vec4 as [x, y(, z(, w))]; Quat as
// Euler degrees [x, y, z]; std::vector<T> as an array; a struct with VisitFields as an object;
// Ref<SceneNode> / Ref<SomeComponent> as a reference string (see reference_resolver.h) or null;
// std::optional<T> as a T (null is not an empty optional: a field is left empty by leaving its
// key out). A key the JSON object has but VisitFields does not name is an error; a field the
// object lacks keeps the value it had (the member initialiser, for a freshly made object). A struct
// or component with OnAfterDeserialize() is told once it has been filled without fault.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/data/field_traits.h"
#include "engine/data/reference_resolver.h"
#include "engine/math/types.h"
#include "engine/scene/scene_node.h"

namespace engine {

class Component;

class FieldReader {
public:
    // `file` names the document in messages. `resolver` turns reference strings into nodes; it
    // may be null when the data holds no references (then any non-null reference is an error).
    // The resolver must outlive the reader.
    FieldReader(std::string file, ReferenceResolver* resolver);

    // Reads `value` into `out`, any supported field type. `path` is the JSON pointer of `value`
    // in the file. Returns Ok(): false if this or any earlier read failed.
    template <class T>
    bool Read(const nlohmann::json& value, std::string_view path, T& out);

    // Reads `fields` (the component's "fields" object) into `component` through its registered
    // type. A component whose type was not registered for authored data accepts no fields.
    bool ReadComponent(Component& component, const nlohmann::json& fields, std::string_view path);

    // Records `fault` at `path` unless a fault is recorded already. Always returns false. What
    // the message echoes from files is escaped (text_escape.h), and a path longer than
    // MAX_PATH_SHOWN or a fault longer than MAX_FAULT_SHOWN shows only its start and its end.
    bool Fail(std::string_view path, std::string_view fault);
    bool Ok() const { return _error.empty(); }
    // What messages call the keys of an object: "field" (the default, as in a component's
    // "fields"), or the word a file format's own documentation uses ("unknown key \"x\"").
    void SetKeyWord(std::string word) { _keyWord = std::move(word); }
    // The first fault, "<file>: <path>: <fault>", or empty.
    const std::string& Error() const { return _error; }
    const std::string& File() const { return _file; }

    // --- called by VisitFields and by registered component types ---

    // Fills `target` from the JSON object the reader stands on (see the banner for the rules).
    template <class T>
    void ReadFields(T& target);
    template <class T>
    void operator()(std::string_view name, T& field);

    // --- JSON helpers shared with the loaders ---

    // "a string", "an array", "null", ... for "expected X, found Y" messages.
    static std::string Describe(const nlohmann::json& value);
    // Appends "/key" to a JSON pointer, escaping '~' and '/' as the pointer syntax wants.
    static void AppendKey(std::string& path, std::string_view key);
    static void AppendIndex(std::string& path, size_t index);

private:
    template <class T>
    void ReadValue(const nlohmann::json& value, T& out);
    template <class T>
    static constexpr std::string_view TargetName();

    static constexpr size_t MAX_PATH_SHOWN = 240;
    static constexpr size_t MAX_FAULT_SHOWN = 600;
    // `text` if it has at most `most` bytes, otherwise its start and its end, cut at `cut`.
    static std::string Shortened(std::string_view text, size_t most, char cut);

    bool FailHere(std::string_view fault) { return Fail(_path, fault); }
    // Each returns false after recording a fault.
    bool ReadBool(const nlohmann::json& value, bool& out);
    // Integers in [low, high], returned in `out` as a two's complement bit pattern.
    bool ReadInteger(const nlohmann::json& value, int64_t low, uint64_t high,
                     std::string_view typeName, int64_t& out);
    bool ReadNumber(const nlohmann::json& value, bool singlePrecision, double& out);
    bool ReadString(const nlohmann::json& value, std::string& out);
    bool ReadEnum(const nlohmann::json& value, std::span<const std::string_view> names, int64_t low,
                  uint64_t high, int64_t& out);
    bool ReadFloats(const nlohmann::json& value, float* out, size_t count);
    bool ReadQuat(const nlohmann::json& value, Quat& out);
    // The node a reference names; `isNull` set for a JSON null (then returns null, no fault).
    SceneNode* ReadReferenceNode(const nlohmann::json& value, bool& isNull);
    bool FailMissingComponent(const nlohmann::json& value, std::string_view typeName);
    bool ExpectObject(const nlohmann::json& value);
    // Fails on the first key of the current object that no field of `target` is named.
    template <class T>
    bool CheckKnownKeys(T& target);

    std::string _file;
    ReferenceResolver* _resolver = nullptr;
    const nlohmann::json* _object = nullptr;
    std::string _path;
    std::string _error;
    std::string _keyWord = "field";
};

// --- template members ---

namespace field_reader_detail {

// Finds whether a struct has a field called `name`.
struct NameFinder {
    std::string_view name;
    bool found = false;
    template <class T>
    void operator()(std::string_view field, T&) {
        found = found || field == name;
    }
};

template <class T>
constexpr std::string_view IntegerTypeName() {
    constexpr bool isSigned = std::is_signed_v<T>;
    switch (sizeof(T)) {
        case 1:
            return isSigned ? "int8" : "uint8";
        case 2:
            return isSigned ? "int16" : "uint16";
        case 4:
            return isSigned ? "int32" : "uint32";
        default:
            return isSigned ? "int64" : "uint64";
    }
}

template <class T>
constexpr int64_t LowestOf() {
    return std::is_signed_v<T> ? static_cast<int64_t>(std::numeric_limits<T>::min()) : 0;
}

template <class T>
constexpr uint64_t HighestOf() {
    return static_cast<uint64_t>(std::numeric_limits<T>::max());
}

template <class T>
inline constexpr bool ALWAYS_FALSE = false;

}  // namespace field_reader_detail

template <class T>
bool FieldReader::Read(const nlohmann::json& value, std::string_view path, T& out) {
    if (!Ok()) {
        return false;
    }
    const std::string saved = std::move(_path);
    _path.assign(path);
    ReadValue(value, out);
    _path = saved;
    return Ok();
}

template <class T>
void FieldReader::ReadFields(T& target) {
    if (!Ok() || _object == nullptr || !ExpectObject(*_object) || !CheckKnownKeys(target)) {
        return;
    }
    if constexpr (HasFields<T>) {
        target.VisitFields(*this);
    }
    if constexpr (HasAfterDeserialize<T>) {
        if (Ok()) {
            target.OnAfterDeserialize();
        }
    }
}

template <class T>
bool FieldReader::CheckKnownKeys(T& target) {
    for (auto it = _object->begin(); it != _object->end(); ++it) {
        field_reader_detail::NameFinder finder{it.key()};
        if constexpr (HasFields<T>) {
            target.VisitFields(finder);
        }
        if (!finder.found) {
            std::string path = _path;
            AppendKey(path, it.key());
            return Fail(path, "unknown " + _keyWord + " \"" + it.key() + "\"");
        }
    }
    return true;
}

template <class T>
void FieldReader::operator()(std::string_view name, T& field) {
    if (!Ok() || _object == nullptr) {
        return;
    }
    auto found = _object->find(name);
    if (found == _object->end()) {
        return;
    }
    const size_t mark = _path.size();
    AppendKey(_path, name);
    ReadValue(*found, field);
    _path.resize(mark);
}

template <class T>
constexpr std::string_view FieldReader::TargetName() {
    if constexpr (HasTypeName<T>) {
        return T::TYPE_NAME;
    } else if constexpr (std::is_same_v<T, Component>) {
        return "component";
    } else {
        return "component of the referenced type";
    }
}

template <class T>
void FieldReader::ReadValue(const nlohmann::json& value, T& out) {
    namespace detail = field_reader_detail;
    if constexpr (std::is_same_v<T, bool>) {
        ReadBool(value, out);
    } else if constexpr (std::is_enum_v<T>) {
        using Underlying = std::underlying_type_t<T>;
        std::span<const std::string_view> names;
        if constexpr (HasEnumNames<T>) {
            names = EnumNames<T>::NAMES;
        }
        int64_t number = 0;
        if (ReadEnum(value, names, detail::LowestOf<Underlying>(), detail::HighestOf<Underlying>(),
                     number)) {
            out = static_cast<T>(static_cast<Underlying>(number));
        }
    } else if constexpr (std::is_integral_v<T>) {
        int64_t number = 0;
        if (ReadInteger(value, detail::LowestOf<T>(), detail::HighestOf<T>(),
                        detail::IntegerTypeName<T>(), number)) {
            out = static_cast<T>(number);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        double number = 0.0;
        if (ReadNumber(value, std::is_same_v<T, float>, number)) {
            out = static_cast<T>(number);
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        ReadString(value, out);
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                         std::is_same_v<T, Vec4>) {
        std::array<float, T::length()> read{};
        if (ReadFloats(value, read.data(), read.size())) {
            for (size_t i = 0; i < read.size(); ++i) {
                out[static_cast<typename T::length_type>(i)] = read[i];
            }
        }
    } else if constexpr (std::is_same_v<T, Quat>) {
        ReadQuat(value, out);
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        static_assert(std::is_same_v<Target, SceneNode> || std::is_base_of_v<Component, Target>,
                      "FieldReader: references are to scene nodes or components");
        bool isNull = false;
        SceneNode* node = ReadReferenceNode(value, isNull);
        if (isNull) {
            out = nullptr;
        } else if (node != nullptr) {
            if constexpr (std::is_same_v<Target, SceneNode>) {
                out = node;
            } else if (Target* component = node->GetComponent<Target>()) {
                out = component;
            } else {
                FailMissingComponent(value, TargetName<Target>());
            }
        }
    } else if constexpr (IsVector<T>::value) {
        using Element = typename IsVector<T>::Element;
        if (!value.is_array()) {
            FailHere("expected an array, found " + Describe(value));
            return;
        }
        T read;
        read.reserve(value.size());
        const size_t mark = _path.size();
        for (size_t i = 0; i < value.size(); ++i) {
            // Each element starts from its type's defaults, as a freshly made field would.
            Element element{};
            AppendIndex(_path, i);
            ReadValue(value[i], element);
            _path.resize(mark);
            if (!Ok()) {
                return;
            }
            read.push_back(std::move(element));
        }
        out = std::move(read);
    } else if constexpr (IsOptional<T>::value) {
        // A present key fills the optional, starting from its value type's defaults.
        typename IsOptional<T>::Value read{};
        ReadValue(value, read);
        if (Ok()) {
            out = std::move(read);
        }
    } else if constexpr (HasFields<T>) {
        const nlohmann::json* saved = _object;
        _object = &value;
        ReadFields(out);
        _object = saved;
    } else {
        static_assert(detail::ALWAYS_FALSE<T>, "FieldReader: this field type cannot be read");
    }
}

}  // namespace engine
