// CollectionsExtensions: removal with shifting, null/empty checks, searching.
#include "game/util/collections_extensions.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace game {
namespace {

// One removal from the list a, b, c: the index to take, the item that must come back, and what
// must remain in order.
struct RemoveCase {
    int index;
    std::string expectedItem;
    std::vector<std::string> expectedRest;
};

class RemoveAndGetItemTest : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveAndGetItemTest, ReturnsTheItemAndShiftsTheRestDown) {
    const RemoveCase& c = GetParam();
    std::vector<std::string> list{"a", "b", "c"};
    EXPECT_EQ(CollectionsExtensions::RemoveAndGetItem(list, c.index), c.expectedItem);
    EXPECT_EQ(list, c.expectedRest);
}

// The first, middle and last index. Taking 0 shifts two items, taking 2 shifts none.
INSTANTIATE_TEST_SUITE_P(Cases, RemoveAndGetItemTest,
                         ::testing::Values(RemoveCase{0, "a", {"b", "c"}},
                                           RemoveCase{1, "b", {"a", "c"}},
                                           RemoveCase{2, "c", {"a", "b"}}));

TEST(RemoveAndGetItemBadIndex, LogsAndLeavesTheListAlone) {
    std::vector<std::string> lines;
    // The sink keeps a reference to `lines`, so it may be installed only while that vector lives.
    const auto previous = engine::Log::SetSink(
        [&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    // The nearest indexes outside the valid range 0 to 2, one on each side. Each must return an
    // empty string and log one line.
    for (int index : {-1, 3}) {
        std::vector<std::string> list{"a", "b", "c"};
        EXPECT_EQ(CollectionsExtensions::RemoveAndGetItem(list, index), "");
        EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
    }
    // Put back before the ASSERT below, which leaves the test at once when it fails and would
    // otherwise leave the sink pointing at a dead vector.
    engine::Log::SetSink(previous);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("index -1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("index 3"), std::string::npos) << lines[1];
}

// A unique_ptr cannot be copied, so this compiles only if the item is moved out and the others are
// moved down.
TEST(RemoveAndGetItemMoveOnly, HandsOverOwnership) {
    std::vector<std::unique_ptr<int>> list;
    list.push_back(std::make_unique<int>(1));
    list.push_back(std::make_unique<int>(2));
    // Index 0 makes the remaining pointer move into the freed slot, where it must still own its 2.
    const std::unique_ptr<int> taken = CollectionsExtensions::RemoveAndGetItem(list, 0);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(*list[0], 2);
}

TEST(IsNullOrEmpty, TrueOnlyForMissingOrEmptyCollections) {
    const std::vector<int> empty;
    const std::vector<int> one{1};
    // A bare nullptr carries no collection type, so the cast tells the template which one is
    // meant.
    EXPECT_TRUE(
        CollectionsExtensions::IsNullOrEmpty(static_cast<const std::vector<int>*>(nullptr)));
    EXPECT_TRUE(CollectionsExtensions::IsNullOrEmpty(&empty));
    EXPECT_FALSE(CollectionsExtensions::IsNullOrEmpty(&one));

    const std::array<int, 0> noSlots{};
    const std::array<int, 2> twoSlots{};
    EXPECT_TRUE(
        CollectionsExtensions::IsNullOrEmpty(static_cast<const std::array<int, 2>*>(nullptr)));
    EXPECT_TRUE(CollectionsExtensions::IsNullOrEmpty(&noSlots));
    EXPECT_FALSE(CollectionsExtensions::IsNullOrEmpty(&twoSlots));

    // A span is passed by value, not by pointer, and a default one has no elements and so counts
    // as empty.
    EXPECT_TRUE(CollectionsExtensions::IsNullOrEmpty(std::span<const int>{}));
    EXPECT_FALSE(CollectionsExtensions::IsNullOrEmpty(std::span<const int>(one)));
}

TEST(IndexOf, FindsTheFirstMatchOrMinusOne) {
    const std::array<int, 4> values{3, 8, 8, 1};
    struct Case {
        int wanted;
        int expected;
    };
    // The 8 stands at both 1 and 2, and the lower index must win. The 7 is absent and gives -1.
    const Case cases[] = {{3, 0}, {8, 1}, {1, 3}, {7, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(CollectionsExtensions::IndexOf(values, [&](int v) { return v == c.wanted; }),
                  c.expected)
            << "looking for " << c.wanted;
    }
    // The predicate accepts everything, so -1 can only come from the span being empty.
    EXPECT_EQ(CollectionsExtensions::IndexOf(std::span<const int>{}, [](int) { return true; }), -1);
}

TEST(Contains, ComparesWithEquality) {
    const std::array<std::string, 3> names{"body", "wheel", "door"};
    // The wanted string is a fresh object, so a match means equal text, not the same address.
    EXPECT_TRUE(CollectionsExtensions::Contains(names, std::string("wheel")));
    EXPECT_FALSE(CollectionsExtensions::Contains(names, std::string("engine")));
    EXPECT_FALSE(CollectionsExtensions::Contains(std::vector<std::string>{}, std::string("body")));
}

}  // namespace
}  // namespace game
