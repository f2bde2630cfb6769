/*
 * Pins down how a price times a factor becomes a whole number: halves go to the even neighbour,
 * and results outside the 32-bit range stop at its ends, although prices are passed as 64-bit
 * integers.
 */
#include "game/util/price_rounding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using game::PriceRounding;

TEST(PriceRoundingTest, MultipliesInFloatsAndRoundsHalvesToEven) {
    struct Case {
        int64_t price;
        float factor;
        int64_t expected;
    };
    const Case cases[] = {
        {230, 1.1f, 253}, {253, 1.1f, 278}, {278, 1.1f, 306},  // three stations at 1.1
        {230, 1.5f, 345}, {345, 1.1f, 380},                    // 379.5 goes to the even 380
        {3, 1.5f, 4},     {5, 1.5f, 8},                        // 4.5 -> 4, 7.5 -> 8
        {230, 1.0f, 230}, {0, 1.5f, 0},     {-3, 1.5f, -4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PriceRounding::Multiply(c.price, c.factor), c.expected)
            << c.price << " x " << c.factor;
    }
}

TEST(PriceRoundingTest, ResultsBeyondThe32BitRangeSaturate) {
    constexpr int64_t HIGHEST = std::numeric_limits<int32_t>::max();
    constexpr int64_t LOWEST = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(PriceRounding::Multiply(2'000'000'000, 1.5f), HIGHEST);
    EXPECT_EQ(PriceRounding::Multiply(HIGHEST, 1.0f), HIGHEST) << "2^31 as a float is out of range";
    EXPECT_EQ(PriceRounding::Multiply(-2'000'000'000, 1.5f), LOWEST);
    EXPECT_EQ(PriceRounding::ToPrice(std::numeric_limits<float>::infinity()), HIGHEST);
    // NaN compares false with both limits, so clamping by comparison would not catch it; it has a
    // result of its own.
    EXPECT_EQ(PriceRounding::ToPrice(std::numeric_limits<float>::quiet_NaN()), 0);
    // Floats just below 2^31 lie 128 apart, so this is 2147483648 - 128 and must pass unchanged.
    EXPECT_EQ(PriceRounding::ToPrice(2147483520.0f), 2147483520) << "the largest float in range";
}

}  // namespace
