// The phases of one level, in the order a delivered level passes through them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/data/field_traits.h"

namespace game {

enum class GameplayState : int32_t {
    Home = 0,
    Assembling = 1,
    LoadingCars = 2,
    DeliveryCars = 3,
    SellingCars = 4
};

}  // namespace game

template <>
struct engine::EnumNames<game::GameplayState> {
    static constexpr std::array<std::string_view, 5> NAMES{"Home", "Assembling", "LoadingCars",
                                                           "DeliveryCars", "SellingCars"};
};
