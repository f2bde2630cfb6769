// The fields of one line of a CSV table without quoting (as the autoplayer's report writes it).
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace csv_fields {

inline std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) {
        fields.push_back(field);
    }
    // A line ending in a comma ends in an empty field.
    if (!line.empty() && line.back() == ',') {
        fields.emplace_back();
    }
    return fields;
}

}  // namespace csv_fields
