// Random: exact float ends, unbiased bounded integers, seeding, and the shape of the draws.
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace engine {
namespace {

TEST(RandomUnitFromDraw, MapsTheIntegerEndsOntoZeroAndOneExactly) {
    EXPECT_EQ(detail::UnitFromDraw(0), 0.0f);
    EXPECT_EQ(detail::UnitFromDraw(detail::UNIT_STEPS), 1.0f);
    EXPECT_EQ(detail::UnitFromDraw(detail::UNIT_STEPS / 2), 0.5f);
    EXPECT_LT(detail::UnitFromDraw(detail::UNIT_STEPS - 1), 1.0f);
}

// One scripted run of UniformBelow. The result lies below bound, except that a bound of 0 stands
// for the whole 32-bit range.
struct BoundedCase {
    const char* name;
    uint32_t bound;
    std::vector<uint32_t> words;  // raw generator output, in order
    uint32_t expected;
    // Counts the rejected words as well as the one kept.
    std::size_t wordsUsed;
};

class RandomUniformBelow : public ::testing::TestWithParam<BoundedCase> {};

// Scripted raw words show which ones the rejection step throws away and how the kept one maps.
TEST_P(RandomUniformBelow, RejectsTheBiasedWordsAndReducesTheRest) {
    const BoundedCase& c = GetParam();
    std::size_t next = 0;
    const uint32_t result = detail::UniformBelow(c.bound, [&] {
        EXPECT_LT(next, c.words.size()) << "drew more words than scripted";
        // Past the end of the script, the expectation above records the failure and 0 is returned
        // instead of an element outside the vector.
        return next < c.words.size() ? c.words[next++] : 0u;
    });
    EXPECT_EQ(result, c.expected);
    // Catches a wrong rejection decision even when the reduced result happens to match.
    EXPECT_EQ(next, c.wordsUsed);
}

// For the float steps the bound is 2^24 + 1 and 2^32 mod (2^24 + 1) = 16776961.
constexpr uint32_t UNIT_BOUND = detail::UNIT_STEPS + 1;
// Words below 2^32 mod bound are rejected and the rest are reduced modulo bound. For UNIT_BOUND,
// 33554433 is twice the bound minus one, so it gives 16777216. For 3 the threshold is 1: word 0 is
// rejected and 7 gives 1. A power of two divides 2^32 evenly, so its threshold is 0 and even word
// 0 is kept. The case names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomUniformBelow,
    ::testing::Values(
        BoundedCase{"UnitZero", UNIT_BOUND, {16777217u}, 0u, 1},
        BoundedCase{"UnitTop", UNIT_BOUND, {33554433u}, 16777216u, 1},
        BoundedCase{"UnitHighestWord", UNIT_BOUND, {0xFFFFFFFFu}, 16776960u, 1},
        BoundedCase{
            "UnitRejectsBelowThreshold", UNIT_BOUND, {0u, 16776960u, 16776961u}, 16776961u, 3},
        BoundedCase{"ThreeRejectsOnlyZero", 3u, {0u, 7u}, 1u, 2},
        BoundedCase{"ThreeKeepsOne", 3u, {1u}, 1u, 1},
        BoundedCase{"PowerOfTwoRejectsNothing", 1u << 31, {0u}, 0u, 1},
        BoundedCase{"PowerOfTwoTop", 1u << 31, {0xFFFFFFFFu}, (1u << 31) - 1, 1},
        BoundedCase{"ZeroMeansWholeRange", 0u, {0xDEADBEEFu}, 0xDEADBEEFu, 1}),
    [](const ::testing::TestParamInfo<BoundedCase>& info) { return info.param.name; });

// Unit 0 must give min and unit 1 must give max, also when min is the larger of the two.
struct ScaleCase {
    const char* name;
    float min;
    float max;
    float unit;
    float expected;
};

class RandomScaleUnit : public ::testing::TestWithParam<ScaleCase> {};

// Compares with EXPECT_EQ rather than a tolerance, because a result one rounding step past an end
// would already be outside the range.
TEST_P(RandomScaleUnit, HitsTheEndsExactly) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(detail::ScaleUnit(c.min, c.max, c.unit), c.expected);
}

// In the whole-float rows max - min overflows to infinity, and infinity times a unit of 0 is NaN,
// so a plain min + (max - min) * unit cannot pass them.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomScaleUnit,
    ::testing::Values(ScaleCase{"Low", 2.0f, 5.0f, 0.0f, 2.0f},
                      ScaleCase{"High", 2.0f, 5.0f, 1.0f, 5.0f},
                      ScaleCase{"Middle", 2.0f, 6.0f, 0.5f, 4.0f},
                      // min + (max - min) rounds to 0.668970585 here, past the top.
                      ScaleCase{"HighWhereSumOvershoots", -7.95331144f, 0.668970108f, 1.0f,
                                0.668970108f},
                      ScaleCase{"ReversedLow", 5.0f, 2.0f, 0.0f, 5.0f},
                      ScaleCase{"ReversedHigh", 5.0f, 2.0f, 1.0f, 2.0f},
                      ScaleCase{"EmptyRange", 3.0f, 3.0f, 0.7f, 3.0f},
                      ScaleCase{"WholeFloatRangeLow", -FLT_MAX, FLT_MAX, 0.0f, -FLT_MAX},
                      ScaleCase{"WholeFloatRangeHigh", -FLT_MAX, FLT_MAX, 1.0f, FLT_MAX},
                      ScaleCase{"WholeFloatRangeMiddle", -FLT_MAX, FLT_MAX, 0.5f, 0.0f}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

// Units just short of 1 can also round past the top; the result must stay inside anyway.
TEST(RandomScaleUnitBounds, NeverLeavesTheRangeNearTheTop) {
    Random random(11);
    // The largest unit below 1 that a draw can give, so a special case for exactly 1 does not
    // cover it.
    const float unit = detail::UnitFromDraw(detail::UNIT_STEPS - 1);
    for (int i = 0; i < 20000; ++i) {
        const float a = random.Range(-10.0f, 10.0f);
        const float b = random.Range(-10.0f, 10.0f);
        const float value = detail::ScaleUnit(a, b, unit);
        // The ends are drawn independently and come in either order, hence the min and max here.
        ASSERT_GE(value, std::min(a, b)) << a << " .. " << b;
        ASSERT_LE(value, std::max(a, b)) << a << " .. " << b;
    }
}

TEST(RandomSeed, SameSeedRepeatsAndOtherSeedsDiffer) {
    Random first(42);
    Random second(42);
    Random other(43);
    std::vector<uint32_t> drawn;
    int differences = 0;
    for (int i = 0; i < 64; ++i) {
        const uint32_t word = first.NextUInt();
        drawn.push_back(word);
        EXPECT_EQ(second.NextUInt(), word);
        differences += other.NextUInt() != word ? 1 : 0;
    }
    // Unrelated 32-bit words may coincide now and then, so a few equal pairs out of 64 are
    // tolerated.
    EXPECT_GT(differences, 60);

    first.Seed(42);  // restarts the sequence
    for (uint32_t word : drawn) {
        EXPECT_EQ(first.NextUInt(), word);
    }
}

// Guards against a generator whose state stays stuck at zero. A repeat among 100 random 32-bit
// words has a chance of about one in a million, and the fixed seed makes the outcome the same on
// every run.
TEST(RandomSeed, ZeroSeedStillProducesVariedWords) {
    Random random(0);
    std::map<uint32_t, int> seen;
    for (int i = 0; i < 100; ++i) {
        ++seen[random.NextUInt()];
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(RandomValue, StaysInTheUnitIntervalAndAveragesAHalf) {
    Random random(5);
    constexpr int DRAWS = 100000;
    double sum = 0.0;
    int lowerHalf = 0;
    for (int i = 0; i < DRAWS; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        lowerHalf += v < 0.5f ? 1 : 0;
    }
    // The mean of 100000 uniform draws has a standard error of about 0.0009 and the lower-half
    // share one of about 0.0016, so 0.01 leaves room for chance but not for a visible skew.
    EXPECT_NEAR(sum / DRAWS, 0.5, 0.01);
    EXPECT_NEAR(static_cast<double>(lowerHalf) / DRAWS, 0.5, 0.01);
}

TEST(RandomFloatRange, StaysWithinTheEndsInEitherOrder) {
    struct Case {
        float min;
        float max;
    };
    // The second pair is the one whose min + (max - min) rounds past the top; the last two are a
    // reversed and an empty range.
    const Case cases[] = {{0.1f, 0.7f}, {-7.95331144f, 0.668970108f}, {3.0f, -2.0f}, {1.0f, 1.0f}};
    Random random(9);
    for (const Case& c : cases) {
        for (int i = 0; i < 10000; ++i) {
            const float v = random.Range(c.min, c.max);
            ASSERT_GE(v, std::min(c.min, c.max)) << c.min << " .. " << c.max;
            ASSERT_LE(v, std::max(c.min, c.max)) << c.min << " .. " << c.max;
        }
    }
}

// Since max is excluded, these ranges hold no value at all, and min is returned even when it is
// the larger end.
TEST(RandomIntRange, EmptyOrReversedRangeGivesMinWithoutThrowingOff) {
    Random random(3);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 4), 5);
    EXPECT_EQ(random.Range(-2, -9), -2);
}

// The width here is 2^32 - 1, which does not fit in an int, so the range cannot be computed with
// signed subtraction.
TEST(RandomIntRange, WholeIntRangeStaysBelowMax) {
    Random random(8);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

struct IntRangeCase {
    int min;
    int max;
};

class RandomIntRangeSpread : public ::testing::TestWithParam<IntRangeCase> {};

// Every value below max comes up about equally often; max itself never does.
TEST_P(RandomIntRangeSpread, CoversEveryValueEvenlyAndExcludesMax) {
    const IntRangeCase& c = GetParam();
    Random random(21);
    // Because max is excluded, {-3, 3} has six values, -3 to 2, and gets 60000 draws, 10000
    // expected for each. The standard deviation of a count stays below 100 in these cases, so the
    // tolerance of 500 is more than five of them.
    const int width = c.max - c.min;
    const int draws = 10000 * width;
    std::map<int, int> counts;
    for (int i = 0; i < draws; ++i) {
        ++counts[random.Range(c.min, c.max)];
    }
    ASSERT_EQ(counts.size(), static_cast<std::size_t>(width));
    for (const auto& [value, count] : counts) {
        EXPECT_GE(value, c.min);
        EXPECT_LT(value, c.max);
        EXPECT_NEAR(count, 10000, 500) << "value " << value;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomIntRangeSpread,
                         ::testing::Values(IntRangeCase{0, 1}, IntRangeCase{0, 2},
                                           IntRangeCase{0, 6}, IntRangeCase{-3, 3},
                                           IntRangeCase{1000, 1007}));

TEST(RandomInsideUnitCircle, FillsTheDiscEvenly) {
    Random random(17);
    constexpr int DRAWS = 40000;
    int innerHalfRadius = 0;
    std::array<int, 4> quadrants{};
    for (int i = 0; i < DRAWS; ++i) {
        const Vec2 p = random.InsideUnitCircle();
        const float squared = p.x * p.x + p.y * p.y;
        ASSERT_LE(squared, 1.0f);
        // Compares squares: a squared length of 0.25 is a radius of 0.5.
        innerHalfRadius += squared <= 0.25f ? 1 : 0;
        // A negative x adds 1 and a negative y adds 2, so (-0.3, 0.2) counts in slot 1 and (-0.3,
        // -0.2) in slot 3.
        ++quadrants[(p.x < 0.0f ? 1 : 0) + (p.y < 0.0f ? 2 : 0)];
    }
    // A uniform disc puts a quarter of its points within half the radius (a naive polar draw
    // would put half there).
    EXPECT_NEAR(static_cast<double>(innerHalfRadius) / DRAWS, 0.25, 0.015);
    for (int count : quadrants) {
        EXPECT_NEAR(static_cast<double>(count) / DRAWS, 0.25, 0.015);
    }
}

// The seed stays in the shared generator after the test, so a test that needs a known sequence
// from it must seed it first.
TEST(RandomShared, IsOneInstanceThatCanBeSeeded) {
    EXPECT_EQ(&Random::Shared(), &Random::Shared());
    Random::Shared().Seed(99);
    Random twin(99);
    EXPECT_EQ(Random::Shared().NextUInt(), twin.NextUInt());
}

}  // namespace
}  // namespace engine
