// Easing curves for tweens: they map a tween's linear progress t in [0, 1] to its eased progress.
// These are the standard Penner curves: In* start slowly, Out* end slowly, InOut* do both. Back and
// Elastic leave [0, 1] on the way (they overshoot); every curve gives exactly 0 for t <= 0 and
// exactly 1 for t >= 1, so a tween lands on its end value without rounding error.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/data/field_traits.h"

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr size_t EASE_COUNT = static_cast<size_t>(Ease::InOutBounce) + 1;

// The eased progress for linear progress `t` (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

// The curve named `name` as written in authored data ("OutQuad"; letter case is ignored), or
// nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

// Authored data names eases by their enumerator names.
template <>
struct EnumNames<Ease> {
    static constexpr std::array<std::string_view, EASE_COUNT> NAMES{
        "Linear",     "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
        "InOutQuad",  "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
        "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
        "InOutExpo",  "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
        "InOutBack",  "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
        "InOutBounce"};
};

}  // namespace engine
