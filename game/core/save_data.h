// The stored player record: written whole as JSON under one preference key at every save point.
// Members are written in declaration order under exactly these names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct SaveData {
    int32_t currentLevel = 0;
    int64_t moneyAmount = 0;
    std::vector<int32_t> workstationLevels;
    bool hasFinishedTutorial = false;

    SaveData() = default;
    SaveData(int32_t level, int64_t money, std::vector<int32_t> levels, bool finishedTutorial)
        : currentLevel(level),
          moneyAmount(money),
          workstationLevels(std::move(levels)),
          hasFinishedTutorial(finishedTutorial) {}

    std::string ToJson() const;
    // The record in `text`, or nothing when the text is not such a record (not JSON, a member
    // of the wrong type). Missing members keep their zero values.
    static std::optional<SaveData> FromJson(const std::string& text);
};

}  // namespace game
