// Parses the text of an authored JSON file more strictly than the JSON library alone: a raw NUL
// byte anywhere (the library would stop reading there and ignore the rest), a key given twice in
// one object (the library would keep one silently) and arrays and objects nested deeper than
// DataLimits::MAX_JSON_DEPTH are faults, and every fault says where it is: a syntax error by
// line and column (counted from 1, a newline belonging to the line it ends), a duplicate key or
// too deep nesting by its JSON pointer.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonReader {
public:
    struct Fault {
        // The JSON pointer of the fault; empty for syntax errors, whose place is in `what`.
        std::string path;
        std::string what;
    };

    // Parses `text` into `out`. False with `fault` set on any fault (then `out` is unspecified).
    static bool Parse(std::string_view text, nlohmann::json& out, Fault& fault);

    // "line L, column C (byte B)" of the byte at `offset` (from 0) in `text`.
    static std::string Place(std::string_view text, size_t offset);
};

}  // namespace engine
