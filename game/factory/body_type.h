// The car bodies the player can build.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/data/field_traits.h"

namespace game {

// The values index NAMES below, so a body's number and its place in that list must change
// together.
enum class BodyType : int32_t { Saucy = 0, Stonehenge = 1, Hypercar = 2 };

}  // namespace game

template <>
struct engine::EnumNames<game::BodyType> {
    static constexpr std::array<std::string_view, 3> NAMES{"Saucy", "Stonehenge", "Hypercar"};
};

// Lets standard unordered containers take a BodyType as key.
template <>
struct std::hash<game::BodyType> {
    size_t operator()(game::BodyType type) const noexcept { return static_cast<size_t>(type); }
};
