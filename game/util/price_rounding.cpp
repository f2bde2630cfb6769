#include "game/util/price_rounding.h"

#include <cmath>
#include <limits>

namespace game {

int64_t PriceRounding::ToPrice(float value) {
    constexpr int32_t HIGHEST = std::numeric_limits<int32_t>::max();
    constexpr int32_t LOWEST = std::numeric_limits<int32_t>::min();
    if (std::isnan(value)) {
        return 0;
    }
    // 2^31 is the first float above the range; -2^31 is the lowest value and still fits.
    if (value >= static_cast<float>(HIGHEST)) {
        return HIGHEST;
    }
    if (value <= static_cast<float>(LOWEST)) {
        return LOWEST;
    }
    return static_cast<int32_t>(std::nearbyint(value));
}

int64_t PriceRounding::Multiply(int64_t price, float factor) {
    return ToPrice(static_cast<float>(price) * factor);
}

}  // namespace game
