/*
 * Converts the player record to JSON text and back. Reading starts from a default record and
 * overwrites the members it finds, with type and range checked on the way. One bad member rejects
 * the whole text, so a caller never receives a half-read record.
 */
#include "game/core/save_data.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace game {
namespace {

using Json = nlohmann::json;

// Integers only (a 2.5 level is not a level), and only those that fit `T`.
template <class T>
bool ReadInteger(const Json& value, T& out) {
    // Tested first because is_number_integer() is also true for unsigned values, and a number
    // above the int64_t range would change in a signed read. For int32_t, 2147483648 is refused
    // here, while -5 goes to the branch below.
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
            return false;
        }
        out = static_cast<T>(number);
        return true;
    }
    if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max()) {
            return false;
        }
        out = static_cast<T>(number);
        return true;
    }
    return false;
}

bool ReadLevels(const Json& value, std::vector<int32_t>& out) {
    if (!value.is_array()) {
        return false;
    }
    // An empty array is valid. On a bad item `out` keeps the levels read so far, and FromJson then
    // drops the record.
    out.clear();
    for (const Json& item : value) {
        int32_t level = 0;
        if (!ReadInteger(item, level)) {
            return false;
        }
        out.push_back(level);
    }
    return true;
}

}  // namespace

std::string SaveData::ToJson() const {
    // Ordered: the members are written in declaration order.
    nlohmann::ordered_json json;
    json["currentLevel"] = currentLevel;
    json["moneyAmount"] = moneyAmount;
    json["workstationLevels"] = workstationLevels;
    json["hasFinishedTutorial"] = hasFinishedTutorial;
    return json.dump();
}

std::optional<SaveData> SaveData::FromJson(const std::string& text) {
    // Without exceptions, malformed text yields a discarded value, which fails the object check
    // just as an array or a bare number does.
    const Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    SaveData data;
    bool ok = true;
    if (const auto it = json.find("currentLevel"); it != json.end()) {
        ok = ok && ReadInteger(*it, data.currentLevel);
    }
    if (const auto it = json.find("moneyAmount"); it != json.end()) {
        ok = ok && ReadInteger(*it, data.moneyAmount);
    }
    if (const auto it = json.find("workstationLevels"); it != json.end()) {
        ok = ok && ReadLevels(*it, data.workstationLevels);
    }
    if (const auto it = json.find("hasFinishedTutorial"); it != json.end()) {
        ok = ok && it->is_boolean();
        // get<bool>() throws on another type, so it runs only after the check.
        if (ok) {
            data.hasFinishedTutorial = it->get<bool>();
        }
    }
    if (!ok) {
        return std::nullopt;
    }
    return data;
}

}  // namespace game
