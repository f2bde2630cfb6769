// The non-template half of FieldReader: scalar conversions with their checks, references, and
// the messages.
#include "engine/data/field_reader.h"

#include <cmath>
#include <utility>

#include "engine/core/text_escape.h"
#include "engine/math/rotation.h"
#include "engine/scene/component.h"
#include "engine/scene/component_type.h"

namespace engine {

FieldReader::FieldReader(std::string file, ReferenceResolver* resolver)
    : _file(std::move(file)), _resolver(resolver) {}

// Points the reader at `fields` and hands itself to the type's `readFields`, then puts the
// previous path and object back whether or not a fault was recorded, so a read already in progress
// on this reader carries on where it stood.
bool FieldReader::ReadComponent(Component& component, const nlohmann::json& fields,
                                std::string_view path) {
    if (!Ok()) {
        return false;
    }
    const std::string saved = std::move(_path);
    const nlohmann::json* savedObject = _object;
    _path.assign(path);
    _object = &fields;
    const ComponentType* type = component.Type();
    if (type != nullptr && type->readFields != nullptr) {
        // With no type or no `readFields`, nothing could consume a key, so an empty object passes
        // and anything else fails. The message names one key only: the first in sorted order, as
        // nlohmann::json keeps object keys sorted.
        type->readFields(component, *this);
    } else if (ExpectObject(fields) && !fields.empty()) {
        std::string keyPath = _path;
        AppendKey(keyPath, fields.begin().key());
        Fail(keyPath, "unknown " + _keyWord + " \"" + fields.begin().key() + "\"");
    }
    _object = savedObject;
    _path = saved;
    return Ok();
}

// The first fault wins: once `_error` is set, later calls leave it alone. The constant false lets
// a caller record a fault and return failure in one statement.
bool FieldReader::Fail(std::string_view path, std::string_view fault) {
    if (_error.empty()) {
        _error = TextEscape::Printable(_file);
        if (!path.empty()) {
            // Shortening comes before escaping, so the limit counts the raw bytes of the path and
            // a cut cannot land inside an escape sequence. The printed form may be longer than the
            // limit.
            _error.append(": ").append(TextEscape::Printable(Shortened(path, MAX_PATH_SHOWN, '/')));
        }
        _error.append(": ").append(TextEscape::Printable(Shortened(fault, MAX_FAULT_SHOWN, ' ')));
    }
    return false;
}

// Keeps about a third of `most` from the start and the rest from the end, moving both cuts inward
// to a `cut` character so that whole path keys or words survive. For a path with `most` 240, that
// is up to 80 bytes of front, the 4-byte gap and up to 160 bytes of back, so the result can reach
// 244 bytes.
std::string FieldReader::Shortened(std::string_view text, size_t most, char cut) {
    if (text.size() <= most) {
        return std::string(text);
    }
    // The start says where it is and the end what is wrong (a fault inside a template inside a
    // template... ends with the innermost): the middle can go.
    const size_t keepFront = most / 3;
    const size_t keepBack = most - keepFront;
    size_t frontEnd = text.rfind(cut, keepFront);
    // A match at 0 is the leading slash of a path whose first key runs past `keepFront`. Cutting
    // there would leave no front at all, so the text is cut mid-key instead.
    if (frontEnd == 0 || frontEnd == std::string_view::npos) {
        frontEnd = keepFront;
    }
    size_t backStart = text.find(cut, text.size() - keepBack);
    if (backStart == std::string_view::npos) {
        backStart = text.size() - keepBack;
    }
    const std::string_view gap = cut == '/' ? "/..." : " ...";
    std::string shortened = std::string(text.substr(0, frontEnd));
    // A fault from a template inside a template may come shortened already: one gap is enough.
    if (!shortened.ends_with(gap)) {
        shortened += gap;
    }
    const std::string_view back = text.substr(backStart);
    // The back starts on its `cut` character, so text shortened earlier may begin with the gap
    // here. Dropping that copy avoids "/.../..." in the message.
    return shortened + std::string(back.starts_with(gap) ? back.substr(gap.size()) : back);
}

std::string FieldReader::Describe(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        // Reached for the library's binary and discarded value kinds.
        default:
            return "an unreadable value";
    }
}

// Escapes in a single pass over the key, so the '~' written for a slash is not escaped again: the
// key "a/b~c" is appended as "/a~1b~0c".
void FieldReader::AppendKey(std::string& path, std::string_view key) {
    path.push_back('/');
    for (char c : key) {
        if (c == '~') {
            path.append("~0");
        } else if (c == '/') {
            path.append("~1");
        } else {
            path.push_back(c);
        }
    }
}

void FieldReader::AppendIndex(std::string& path, size_t index) {
    path.push_back('/');
    path.append(std::to_string(index));
}

bool FieldReader::ExpectObject(const nlohmann::json& value) {
    return value.is_object() || FailHere("expected an object, found " + Describe(value));
}

bool FieldReader::ReadBool(const nlohmann::json& value, bool& out) {
    if (!value.is_boolean()) {
        return FailHere("expected true or false, found " + Describe(value));
    }
    out = value.get<bool>();
    return true;
}

bool FieldReader::ReadInteger(const nlohmann::json& value, int64_t low, uint64_t high,
                              std::string_view typeName, int64_t& out) {
    // Tested before the general number check so that the message can show the value itself. A
    // number written as 3.0 is stored as a float and is refused too, even though it is whole.
    if (value.is_number_float()) {
        return FailHere("expected an integer, found " + value.dump());
    }
    if (!value.is_number()) {
        return FailHere("expected an integer, found " + Describe(value));
    }
    // The parser keeps non-negative numbers unsigned and negative ones signed, so each half of
    // the range is compared in a type that holds it exactly.
    bool fits = false;
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        fits = number <= high;
        // Values above the int64 maximum wrap to negative here and are restored when `ReadValue`
        // casts back to the unsigned field type: 18446744073709551615 travels as -1. `out` is
        // written even when the range check fails, so it means something only when true is
        // returned.
        out = static_cast<int64_t>(number);
    } else {
        const int64_t number = value.get<int64_t>();
        // Signed storage can still hold a non-negative number when the value was made in code,
        // hence the check against `high`. Testing `number < 0` first keeps -5 from being cast to a
        // huge unsigned value and refused for an int8.
        fits = number >= low && (number < 0 || static_cast<uint64_t>(number) <= high);
        out = number;
    }
    if (!fits) {
        return FailHere("value " + value.dump() + " does not fit in " + std::string(typeName));
    }
    return true;
}

bool FieldReader::ReadNumber(const nlohmann::json& value, bool singlePrecision, double& out) {
    if (!value.is_number()) {
        return FailHere("expected a number, found " + Describe(value));
    }
    out = value.get<double>();
    // The parser refuses numbers past double's range; values made in code may still hold any.
    if (!std::isfinite(out)) {
        return FailHere("expected a finite number, found " + value.dump());
    }
    // Compared while still a double, before the caller narrows it: 1e39 is a finite double but
    // beyond the largest float, about 3.4e38.
    if (singlePrecision && std::abs(out) > static_cast<double>(std::numeric_limits<float>::max())) {
        return FailHere("value " + value.dump() + " does not fit in float");
    }
    return true;
}

bool FieldReader::ReadString(const nlohmann::json& value, std::string& out) {
    if (!value.is_string()) {
        return FailHere("expected a string, found " + Describe(value));
    }
    out = value.get<std::string>();
    return true;
}

// A name's position in `names` is the enum's value, so the list must follow the numbering from 0
// without gaps. A string given for an enum without names falls through to the "expected a number"
// fault.
bool FieldReader::ReadEnum(const nlohmann::json& value, std::span<const std::string_view> names,
                           int64_t low, uint64_t high, int64_t& out) {
    if (value.is_string() && !names.empty()) {
        const std::string& name = value.get_ref<const std::string&>();
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) {
                out = static_cast<int64_t>(i);
                return true;
            }
        }
        std::string fault = "unknown value \"" + name + "\" (expected one of ";
        for (size_t i = 0; i < names.size(); ++i) {
            fault.append(i == 0 ? "" : ", ").append(names[i]);
        }
        fault.append(")");
        return FailHere(fault);
    }
    if (!value.is_number()) {
        return FailHere(std::string(names.empty() ? "expected a number, found "
                                                  : "expected a name or a number, found ") +
                        Describe(value));
    }
    // With three names on a uint8 enum, `high` drops from 255 to 2; on a signed enum `low` also
    // rises to 0. The emptiness test also keeps `names.size() - 1` from wrapping around.
    if (!names.empty()) {
        // Named enums take only the numbers that have a name.
        high = std::min<uint64_t>(high, names.size() - 1);
        low = std::max<int64_t>(low, 0);
    }
    return ReadInteger(value, low, high, "this enum", out);
}

// The array must have exactly `count` elements. A fault part-way leaves the earlier elements
// already written to `out`, which is why callers pass a scratch buffer and copy it only on
// success.
bool FieldReader::ReadFloats(const nlohmann::json& value, float* out, size_t count) {
    if (!value.is_array() || value.size() != count) {
        return FailHere(
            "expected an array of " + std::to_string(count) + " numbers, found " +
            (value.is_array() ? "one of " + std::to_string(value.size()) : Describe(value)));
    }
    const size_t mark = _path.size();
    for (size_t i = 0; i < count; ++i) {
        AppendIndex(_path, i);
        double number = 0.0;
        const bool read = ReadNumber(value[i], true, number);
        // The path is cut back before the result is checked, so it is restored on failure as well.
        // The fault has by then been recorded with the index, such as "/position/1".
        _path.resize(mark);
        if (!read) {
            return false;
        }
        out[i] = static_cast<float>(number);
    }
    return true;
}

bool FieldReader::ReadQuat(const nlohmann::json& value, Quat& out) {
    float degrees[3] = {};
    if (!ReadFloats(value, degrees, 3)) {
        return false;
    }
    out = QuatFromEuler(Vec3(degrees[0], degrees[1], degrees[2]));
    return true;
}

// A null return has two meanings: with `isNull` set the reference is deliberately empty and the
// caller clears the field; otherwise a fault has been recorded and the field keeps its value.
SceneNode* FieldReader::ReadReferenceNode(const nlohmann::json& value, bool& isNull) {
    isNull = value.is_null();
    if (isNull) {
        return nullptr;
    }
    if (!value.is_string()) {
        FailHere("expected a reference (a node path or a template file) or null, found " +
                 Describe(value));
        return nullptr;
    }
    const std::string& reference = value.get_ref<const std::string&>();
    // Checked only after the JSON null case, so data whose references are all null can be read
    // without a resolver.
    if (_resolver == nullptr) {
        FailHere("reference \"" + reference + "\" cannot be resolved here");
        return nullptr;
    }
    std::string fault;
    SceneNode* node = _resolver->ResolveReference(reference, fault);
    if (node == nullptr) {
        FailHere(fault.empty() ? "reference \"" + reference + "\" resolves to nothing" : fault);
    }
    return node;
}

// Called once `ReadReferenceNode` has returned a node, so `value` is known to be a string;
// `get_ref` would throw on any other kind. The wording depends on whether the reference names a
// template or a node.
bool FieldReader::FailMissingComponent(const nlohmann::json& value, std::string_view typeName) {
    const std::string& reference = value.get_ref<const std::string&>();
    if (IsTemplateReference(reference)) {
        return FailHere("template \"" + reference + "\" has no " + std::string(typeName) +
                        " on its root");
    }
    return FailHere("reference \"" + reference + "\" names a node without a " +
                    std::string(typeName));
}

}  // namespace engine
