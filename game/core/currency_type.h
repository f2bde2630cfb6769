// The kinds of account the player has.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/data/field_traits.h"

namespace game {

enum class CurrencyType : int32_t { Money = 0 };

}  // namespace game

template <>
struct engine::EnumNames<game::CurrencyType> {
    static constexpr std::array<std::string_view, 1> NAMES{"Money"};
};
