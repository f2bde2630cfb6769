/*
 * Looks up a stage's name by its number; values outside the table, negative ones included, give an
 * empty view.
 */
#include "game/factory/assembly_line_stage.h"

#include <cstddef>

namespace game {

std::string_view AssemblyLineStageName(AssemblyLineStage stage) {
    const auto& names = engine::EnumNames<AssemblyLineStage>::NAMES;
    const auto index = static_cast<size_t>(stage);
    return index < names.size() ? names[index] : std::string_view{};
}

}  // namespace game
