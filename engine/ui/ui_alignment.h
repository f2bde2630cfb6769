// Where content sits inside a rectangle: a layout group's children inside its padded area, a
// label's text inside its box. Authored data names the values by their enumerators.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/data/field_traits.h"
#include "engine/math/types.h"

namespace engine {

enum class UiAlignment : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

template <>
struct EnumNames<UiAlignment> {
    static constexpr std::array<std::string_view, 9> NAMES{
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};

// The alignment as fractions of the free space: x 0 left .. 1 right, y 0 bottom .. 1 top.
inline Vec2 AlignmentFraction(UiAlignment alignment) {
    const int index = static_cast<int>(alignment);
    if (index < 0 || index > 8) {
        return {0.0f, 1.0f};
    }
    return {static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f};
}

}  // namespace engine
