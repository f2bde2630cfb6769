// Randomizer: every roll reseeds from the next Guid, the ranges keep their ends, and the chances
// come out at the rates asked for.
#include "game/util/randomizer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/core/guid.h"
#include "engine/core/random.h"

namespace game {
namespace {

using engine::Guid;
using engine::Random;
using engine::Vec2;
using engine::Vec3;

// SetUp and Restart must use the same value, or a replay would see other Guids than the first
// pass.
constexpr uint64_t SEED = 2024;

// Rolls run on a deterministic Guid sequence so every run draws the same numbers.
class RandomizerTest : public ::testing::Test {
protected:
    void SetUp() override { Guid::SetDeterministicSeed(SEED); }
    // The seed is static state, so leaving it set would carry the fixed sequence into whatever
    // test runs next.
    void TearDown() override { Guid::SetDeterministicSeed(std::nullopt); }

    // Restarts the Guid sequence; the next Randomizer call then sees the same seeds as a replay.
    static void Restart() { Guid::SetDeterministicSeed(SEED); }
    // The generator a reseed from the next Guid gives, for working out what a roll should be.
    static Random NextReseed() { return Random(Guid::New().HashCode()); }
};

// The expected values are worked out first, taking two Guids in the order the calls will take
// them; Restart then rewinds the sequence. A generator kept between calls would fail the second
// comparison, since the integer roll must start from the second Guid's own seed.
TEST_F(RandomizerTest, EachNumberReseedsFromTheNextGuid) {
    Random first = NextReseed();
    Random second = NextReseed();
    const float expectedFloat = first.Range(-2.0f, 9.0f);
    const int expectedInt = second.Range(10, 1000);

    Restart();
    EXPECT_EQ(Randomizer::GetRandomNumber(-2.0f, 9.0f), expectedFloat);
    EXPECT_EQ(Randomizer::GetRandomNumber(10, 1000), expectedInt);
}

// Exact equality holds because both forms draw from the first Guid: SetUp starts the sequence
// there and Restart goes back to it.
TEST_F(RandomizerTest, PairFormMatchesTheTwoFloatForm) {
    const float viaFloats = Randomizer::GetRandomNumber(0.25f, 4.0f);
    Restart();
    EXPECT_EQ(Randomizer::GetRandomNumber(std::pair(0.25f, 4.0f)), viaFloats);
}

// Both ends are allowed for floats, while the integer form leaves max out. ASSERT ends the test at
// the first value out of range instead of reporting thousands.
TEST_F(RandomizerTest, FloatNumbersStayBetweenTheEnds) {
    for (int i = 0; i < 5000; ++i) {
        const float v = Randomizer::GetRandomNumber(1.5f, 1.75f);
        ASSERT_GE(v, 1.5f);
        ASSERT_LE(v, 1.75f);
    }
}

// A half-open range in which max must be greater than min. Equal ends would give no draws, and the
// test would then read the first entry of an empty map.
struct IntCase {
    int min;
    int max;
};

class RandomizerIntTest : public RandomizerTest, public ::testing::WithParamInterface<IntCase> {};

// Every value from min up to but not including max turns up; max never does.
TEST_P(RandomizerIntTest, CoversMinToJustBelowMax) {
    const IntCase& c = GetParam();
    std::map<int, int> counts;
    // Draws grow with the width of the range, 400 for each possible value: {-2, 3} has five values
    // and gets 2000 draws, so missing one by chance is out of the question.
    for (int i = 0; i < 400 * (c.max - c.min); ++i) {
        ++counts[Randomizer::GetRandomNumber(c.min, c.max)];
    }
    // The three checks together prove full coverage: max - min different integers, with min the
    // smallest and max - 1 the largest, leave no room for a gap.
    ASSERT_EQ(counts.size(), static_cast<std::size_t>(c.max - c.min));
    EXPECT_EQ(counts.begin()->first, c.min);
    EXPECT_EQ(counts.rbegin()->first, c.max - 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomizerIntTest,
                         ::testing::Values(IntCase{0, 1}, IntCase{0, 4}, IntCase{-2, 3}));

// With max left out there is no value to roll here, so min is the answer; the case of -3 rules out
// a fixed 0.
TEST_F(RandomizerTest, EmptyIntRangeGivesMin) {
    EXPECT_EQ(Randomizer::GetRandomNumber(5, 5), 5);
    EXPECT_EQ(Randomizer::GetRandomNumber(-3, -3), -3);
}

// The chance may lie outside 0 to 1. A tolerance of 0 demands that all draws agree.
struct DecisionCase {
    const char* name;
    float chance;
    double expectedRate;
    double tolerance;
};

class RandomizerDecisionTest : public RandomizerTest,
                               public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(RandomizerDecisionTest, ComesOutAtTheAskedRate) {
    const DecisionCase& c = GetParam();
    // With 20000 draws the standard deviation of the rate at 0.85 is about 0.0025, so a tolerance
    // of 0.02 is nearly eight of them.
    constexpr int DRAWS = 20000;
    int yes = 0;
    for (int i = 0; i < DRAWS; ++i) {
        yes += Randomizer::GetRandomDecision(c.chance) ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(yes) / DRAWS, c.expectedRate, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomizerDecisionTest,
                         ::testing::Values(DecisionCase{"EightyFivePercent", 0.85f, 0.85, 0.02},
                                           DecisionCase{"TenPercent", 0.1f, 0.1, 0.02},
                                           DecisionCase{"Certain", 1.0f, 1.0, 0.0},
                                           DecisionCase{"AboveCertain", 1.5f, 1.0, 0.0},
                                           DecisionCase{"Never", -0.1f, 0.0, 0.0},
                                           // r = 0 still counts, but it is one draw in 2^24 + 1.
                                           DecisionCase{"Zero", 0.0f, 0.0, 0.001}),
                         [](const ::testing::TestParamInfo<DecisionCase>& info) {
                             // GoogleTest builds the test's name from this, so each name must be
                             // unique and hold only letters, digits and underscores.
                             return info.param.name;
                         });

TEST_F(RandomizerTest, CoinDecisionIsFairAndReseeds) {
    // The coin is an integer roll of 0 or 1 with 0 meaning yes, not a float chance of 0.5; the two
    // could give different answers from the same seed.
    const bool expectedFirst = NextReseed().Range(0, 2) == 0;
    Restart();
    EXPECT_EQ(Randomizer::GetRandomDecision(), expectedFirst);

    constexpr int DRAWS = 20000;
    int heads = 0;
    for (int i = 0; i < DRAWS; ++i) {
        heads += Randomizer::GetRandomDecision() ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(heads) / DRAWS, 0.5, 0.02);
}

// An empty list gives a default value and leaves the Guid sequence where it was.
TEST_F(RandomizerTest, EmptyListGivesDefaultWithoutDrawing) {
    const Guid firstOfSequence = Guid::New();
    Restart();

    EXPECT_EQ(Randomizer::GetRandomElement(std::vector<std::string>{}), "");
    EXPECT_EQ(Randomizer::GetRandomElement(std::array<int, 0>{}), 0);
    EXPECT_EQ(Randomizer::GetRandomElement(std::span<const float>{}), 0.0f);
    // Had one of the three calls drawn, this would be a later Guid of the sequence.
    EXPECT_EQ(Guid::New(), firstOfSequence);
}

TEST_F(RandomizerTest, ElementIsChosenByTheIntegerRoll) {
    const std::vector<std::string> names{"red", "green", "blue", "white", "black"};
    // The 5 is the length of names and must change with it, or the replayed index no longer
    // matches.
    const std::string expected = names[NextReseed().Range(0, 5)];
    Restart();
    EXPECT_EQ(Randomizer::GetRandomElement(names), expected);

    std::map<std::string, int> counts;
    for (int i = 0; i < 1000; ++i) {
        ++counts[Randomizer::GetRandomElement(names)];
    }
    EXPECT_EQ(counts.size(), names.size());

    const std::array<int, 3> numbers{4, 8, 15};
    for (int i = 0; i < 100; ++i) {
        const int n = Randomizer::GetRandomElement(numbers);
        EXPECT_TRUE(n == 4 || n == 8 || n == 15) << n;
    }
}

// One reseed, then x from the first disc draw and z from the second draw's y.
TEST_F(RandomizerTest, CirclePositionUsesTwoDiscDrawsFromOneSeed) {
    // One generator serves both draws; a second NextReseed would take another Guid and give a
    // different point.
    Random replay = NextReseed();
    const Vec2 first = replay.InsideUnitCircle();
    const Vec2 second = replay.InsideUnitCircle();
    const Vec3 center{10.0f, 2.0f, -4.0f};
    Restart();
    const Vec3 p = Randomizer::GetRadnomPositionInCircle(center, 3.0f);
    EXPECT_EQ(p.x, center.x + first.x * 3.0f);
    EXPECT_EQ(p.y, center.y);
    EXPECT_EQ(p.z, center.z + second.y * 3.0f);
}

// x and z come from different disc points, so each stays within the radius but the pair need not.
// Offsets of 0.9 radius on both axes lie about 1.27 radii from the center, inside the square and
// outside the circle.
TEST_F(RandomizerTest, CirclePositionStaysInTheSquareAndCanLeaveTheCircle) {
    const Vec3 center{10.0f, 2.0f, -4.0f};
    constexpr float RADIUS = 3.0f;
    int outsideCircle = 0;
    for (int i = 0; i < 5000; ++i) {
        const Vec3 p = Randomizer::GetRadnomPositionInCircle(center, RADIUS);
        // The small margin covers float rounding when the center is added and then subtracted
        // again.
        ASSERT_LE(std::abs(p.x - center.x), RADIUS + 1e-5f);
        ASSERT_LE(std::abs(p.z - center.z), RADIUS + 1e-5f);
        ASSERT_EQ(p.y, center.y);
        const float dx = p.x - center.x;
        const float dz = p.z - center.z;
        outsideCircle += dx * dx + dz * dz > RADIUS * RADIUS ? 1 : 0;
    }
    EXPECT_GT(outsideCircle, 0);
}

// The first reseed only moves the Guid sequence on; x and z each reseed again.
TEST_F(RandomizerTest, BoxPositionSkipsOneGuidThenRollsXThenZ) {
    const engine::Bounds box{{-1.0f, 3.0f, 5.0f}, {4.0f, 7.0f, 6.0f}};
    Guid::New();
    const float expectedX = NextReseed().Range(box.min.x, box.max.x);
    const float expectedZ = NextReseed().Range(box.min.z, box.max.z);
    Restart();
    const Vec3 p = Randomizer::GetRadnomPositionInBox(box);
    EXPECT_EQ(p.x, expectedX);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, expectedZ);
}

TEST_F(RandomizerTest, BoxPositionStaysOnTheGroundInsideTheBox) {
    // Neither box spans y = 0, one lying above it and the other below, so the box's height must be
    // ignored. The second has no width or depth, which forces x and z to be exactly 2.
    const engine::Bounds boxes[] = {{{-1.0f, 3.0f, 5.0f}, {4.0f, 7.0f, 6.0f}},
                                    {{2.0f, -5.0f, 2.0f}, {2.0f, -1.0f, 2.0f}}};
    for (const engine::Bounds& box : boxes) {
        for (int i = 0; i < 2000; ++i) {
            const Vec3 p = Randomizer::GetRadnomPositionInBox(box);
            ASSERT_EQ(p.y, 0.0f);
            ASSERT_GE(p.x, box.min.x);
            ASSERT_LE(p.x, box.max.x);
            ASSERT_GE(p.z, box.min.z);
            ASSERT_LE(p.z, box.max.z);
        }
    }
}

}  // namespace
}  // namespace game
