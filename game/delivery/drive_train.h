// Which of the truck's wheels are driven in physics mode.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/data/field_traits.h"

namespace game {

enum class DriveTrain : int32_t { FWD = 0, RWD = 1, FourWD = 2 };

}  // namespace game

template <>
struct engine::EnumNames<game::DriveTrain> {
    static constexpr std::array<std::string_view, 3> NAMES{"FWD", "RWD", "FourWD"};
};
