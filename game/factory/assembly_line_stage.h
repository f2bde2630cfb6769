// The stage a car has reached on the assembly line, and the kind of a workstation.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/data/field_traits.h"

namespace game {

enum class AssemblyLineStage : int32_t { Warehouse = 0, Body = 1, Wheels = 2, Engine = 3 };

// "Warehouse", "Body", "Wheels" or "Engine".
std::string_view AssemblyLineStageName(AssemblyLineStage stage);

}  // namespace game

template <>
struct engine::EnumNames<game::AssemblyLineStage> {
    static constexpr std::array<std::string_view, 4> NAMES{"Warehouse", "Body", "Wheels", "Engine"};
};

template <>
struct std::hash<game::AssemblyLineStage> {
    size_t operator()(game::AssemblyLineStage stage) const noexcept {
        return static_cast<size_t>(stage);
    }
};
