// Shuffle: a permutation, in the documented draw order, with every ordering equally likely.
#include "engine/core/list_shuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace engine {
namespace {

TEST(ListShuffle, KeepsEveryElement) {
    std::vector<int> list(100);
    std::iota(list.begin(), list.end(), 0);
    const std::vector<int> original = list;
    Random random(7);
    Shuffle(list, random);
    EXPECT_NE(list, original);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, original);
}

TEST(ListShuffle, ShortListsStayAsTheyAreAndDrawNothing) {
    const std::vector<std::vector<std::string>> cases = {{}, {"only"}};
    for (const auto& original : cases) {
        std::vector<std::string> list = original;
        Random random(12);
        Random untouched(12);
        Shuffle(list, random);
        EXPECT_EQ(list, original);
        EXPECT_EQ(random.NextUInt(), untouched.NextUInt()) << "size " << original.size();
    }
}

// The seeded order must match the last-to-first walk exactly, so saved seeds replay the same.
TEST(ListShuffle, FollowsTheLastToFirstSwapOrder) {
    constexpr uint32_t SEED = 2024;
    Random twin(SEED);
    std::vector<char> expected{'a', 'b', 'c', 'd', 'e'};
    std::swap(expected[4], expected[twin.Range(0, 5)]);
    std::swap(expected[3], expected[twin.Range(0, 4)]);
    std::swap(expected[2], expected[twin.Range(0, 3)]);
    std::swap(expected[1], expected[twin.Range(0, 2)]);

    std::vector<char> list{'a', 'b', 'c', 'd', 'e'};
    Random random(SEED);
    Shuffle(list, random);
    EXPECT_EQ(list, expected);
    EXPECT_EQ(random.NextUInt(), twin.NextUInt()) << "drew a different number of times";
}

// All six orders of three elements come up about equally often; an off-by-one in the swap
// range either skews them or makes some impossible.
TEST(ListShuffle, EveryOrderIsEquallyLikely) {
    Random random(31);
    constexpr int SHUFFLES = 60000;
    std::map<std::vector<int>, int> counts;
    for (int i = 0; i < SHUFFLES; ++i) {
        std::vector<int> list{0, 1, 2};
        Shuffle(list, random);
        ++counts[list];
    }
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) {
        EXPECT_NEAR(count, SHUFFLES / 6, 500);
    }
}

TEST(ListShuffle, UsesTheSharedGeneratorByDefault) {
    std::vector<int> viaShared{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> viaTwin = viaShared;
    Random::Shared().Seed(77);
    Random twin(77);
    Shuffle(viaShared);
    Shuffle(viaTwin, twin);
    EXPECT_EQ(viaShared, viaTwin);
}

}  // namespace
}  // namespace engine
