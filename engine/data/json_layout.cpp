/*
 * Turns a JSON document into text in one fixed layout. Printing starts at the root and recurses:
 * for an array or object it first asks for a one-line form, and if there is none or it is too
 * wide, it opens the brackets and prints each element on a line of its own. An empty string stands
 * for "no one-line form" between these functions. All text is appended to one output string, and
 * keys keep the order of the ordered document.
 */
#include "engine/data/json_layout.h"

#include <cmath>
#include <cstdint>

namespace engine {
namespace {

bool IsScalar(const nlohmann::ordered_json& value) {
    return !value.is_array() && !value.is_object();
}

bool IsScalarArray(const nlohmann::ordered_json& value) {
    if (!value.is_array()) {
        return false;
    }
    for (const auto& element : value) {
        if (!IsScalar(element)) {
            return false;
        }
    }
    return true;
}

// dump quotes and escapes the key; with the replace handler, invalid UTF-8 becomes a replacement
// character instead of an exception.
std::string Key(const std::string& key) {
    return nlohmann::ordered_json(key).dump(-1, ' ', false,
                                            nlohmann::ordered_json::error_handler_t::replace) +
           ": ";
}

}  // namespace

std::string JsonLayout::Print(const nlohmann::ordered_json& document) {
    std::string out;
    PrintValue(document, 0, 0, out);
    out.push_back('\n');
    return out;
}

std::string JsonLayout::Scalar(const nlohmann::ordered_json& value) {
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // Whole numbers read the same without ".0"; beyond 2^53 a double is no longer exact.
        if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 9e15) {
            // 55.0 prints as 55 and -15.0 as -15, while 0.5 goes on to dump.
            return std::to_string(static_cast<int64_t>(number));
        }
    }
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string JsonLayout::OneLine(const nlohmann::ordered_json& value, bool nested) {
    if (IsScalar(value)) {
        return Scalar(value);
    }
    if (value.empty()) {
        return value.is_array() ? "[]" : "{}";
    }
    std::string line;
    if (value.is_array()) {
        if (!IsScalarArray(value)) {
            return {};
        }
        for (const auto& element : value) {
            line.append(line.empty() ? "[" : ", ").append(Scalar(element));
        }
        return line + "]";
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        std::string element;
        if (IsScalar(*it) || IsScalarArray(*it)) {
            element = OneLine(*it, true);
        } else if (it->is_object() && !nested) {
            // Only one level of objects may sit inside another: in {"a": {"b": {}}} the object at
            // b is met with `nested` set, gets no text, and so leaves the whole value without a
            // one-line form.
            element = OneLine(*it, true);
        }
        if (element.empty()) {
            return {};
        }
        line.append(line.empty() ? "{" : ", ").append(Key(it.key())).append(element);
    }
    return line + "}";
}

void JsonLayout::PrintValue(const nlohmann::ordered_json& value, size_t indent, size_t used,
                            std::string& out) {
    const std::string line = OneLine(value, false);
    // `used` columns of this line are taken already (indent, key); one more for a comma.
    if (!line.empty() && used + line.size() + 1 <= LINE_WIDTH) {
        out.append(line);
        return;
    }
    const std::string inner(indent + 2, ' ');
    const bool isArray = value.is_array();
    out.append(isArray ? "[\n" : "{\n");
    size_t index = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++index) {
        out.append(inner);
        // What the line holds before the value: with an indent of 2 and the key "name", that is 2
        // + 8 = 10.
        size_t taken = inner.size();
        if (!isArray) {
            const std::string key = Key(it.key());
            out.append(key);
            taken += key.size();
        }
        PrintValue(*it, indent + 2, taken, out);
        out.append(index + 1 < value.size() ? ",\n" : "\n");
    }
    out.append(indent, ' ').append(isArray ? "]" : "}");
}

}  // namespace engine
