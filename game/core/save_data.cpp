#include "game/core/save_data.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

std::string SaveData::ToJson() const {
    return {};
}
std::optional<SaveData> SaveData::FromJson(const std::string& text) {
    return {};
}

}  // namespace game
