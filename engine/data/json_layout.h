// The one layout of authored JSON files, so that every file reads the same and a diff shows
// only what changed:
//   - two spaces of indent per level, one key or element per line;
//   - an array of numbers, strings, booleans or nulls on one line ("position": [0, 17, -15]),
//     and an object whose values are all such scalars or arrays, or objects of them, on one
//     line ({"type": "Camera", "fields": {"fieldOfView": 55}}), when the line fits in
//     LINE_WIDTH columns;
//   - whole numbers without a fraction (1, not 1.0); other numbers in their shortest form that
//     reads back the same;
//   - "key": value with one space after the colon and after each comma; a final newline.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class JsonLayout {
public:
    static constexpr size_t LINE_WIDTH = 100;

    static std::string Print(const nlohmann::ordered_json& document);

private:
    static void PrintValue(const nlohmann::ordered_json& value, size_t indent, size_t used,
                           std::string& out);
    // The one-line form of a scalar, a scalar array or an object of those (and, unless
    // `nested`, of such objects); empty if it has none.
    static std::string OneLine(const nlohmann::ordered_json& value, bool nested);
    static std::string Scalar(const nlohmann::ordered_json& value);
};

}  // namespace engine
