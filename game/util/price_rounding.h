// Turning a price computed in 32-bit floats back into money: the nearest integer, a value exactly
// halfway going to the even one, through the 32-bit integer range. Every price that is multiplied
// by a factor (a station's multiplier, the damage, a checkpoint's gain) goes through here so that
// all of them round the same way.
#pragma once

#include <cstdint>

namespace game {

class PriceRounding {
public:
    PriceRounding() = delete;

    // `value` rounded half to even; values beyond the 32-bit range give its nearest end (never
    // an overflow), a value that is not a number gives 0.
    static int64_t ToPrice(float value);
    // `price` times `factor`, both taken as 32-bit floats, rounded by ToPrice.
    static int64_t Multiply(int64_t price, float factor);
};

}  // namespace game
