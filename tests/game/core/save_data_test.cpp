/*
 * Checks the text form of the save record in both directions: the exact text written, a full round
 * trip, tolerance for missing or unknown members, and refusal of anything with the wrong shape.
 * FromJson returns an empty optional on refusal, so each successful read is asserted before its
 * fields are used.
 */
#include "game/core/save_data.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Equals 1099511627779, which would shrink to 3 if the money passed through 32 bits.
constexpr int64_t BEYOND_32_BITS = (int64_t{1} << 40) + 3;

TEST(SaveDataTest, WritesTheFourMembersInOrderUnderTheirNames) {
    const game::SaveData data(3, 1250, {2, 1, 1}, true);
    EXPECT_EQ(data.ToJson(), R"({"currentLevel":3,"moneyAmount":1250,"workstationLevels":[2,1,1],)"
                             R"("hasFinishedTutorial":true})");
    EXPECT_EQ(game::SaveData().ToJson(),
              R"({"currentLevel":0,"moneyAmount":0,"workstationLevels":[],)"
              R"("hasFinishedTutorial":false})");
}

TEST(SaveDataTest, ReadsBackWhatItWroteIncludingMoneyBeyond32Bits) {
    const game::SaveData data(7, BEYOND_32_BITS, {10, 4, 1}, false);
    const std::optional<game::SaveData> read = game::SaveData::FromJson(data.ToJson());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->currentLevel, 7);
    EXPECT_EQ(read->moneyAmount, BEYOND_32_BITS);
    EXPECT_EQ(read->workstationLevels, (std::vector<int32_t>{10, 4, 1}));
    EXPECT_FALSE(read->hasFinishedTutorial);
}

TEST(SaveDataTest, MatchesMembersByNameAndLeavesMissingOnesAtZero) {
    const std::optional<game::SaveData> read = game::SaveData::FromJson(
        R"({"hasFinishedTutorial":true,"currentLevel":2,"somethingElse":"x"})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->currentLevel, 2);
    EXPECT_EQ(read->moneyAmount, 0);
    EXPECT_TRUE(read->workstationLevels.empty());
    EXPECT_TRUE(read->hasFinishedTutorial);
}

TEST(SaveDataTest, RefusesTextThatIsNotSuchARecord) {
    // The two large numbers are valid JSON but do not fit their fields: 4294967296 would wrap to 0
    // in 32 bits and 18446744073709551615 to -1 in signed 64. One bad list element refuses the
    // whole record.
    const char* const texts[] = {
        "",
        "not json",
        R"({"currentLevel":3)",
        "[1, 2]",
        R"({"currentLevel":"3"})",
        R"({"currentLevel":2.5})",
        R"({"currentLevel":4294967296})",
        R"({"moneyAmount":18446744073709551615})",
        R"({"workstationLevels":[1, "2"]})",
        R"({"workstationLevels":3})",
        R"({"hasFinishedTutorial":1})",
    };
    for (const char* text : texts) {
        EXPECT_FALSE(game::SaveData::FromJson(text)) << text;
    }
}

}  // namespace
