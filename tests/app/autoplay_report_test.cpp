// The autoplayer's styles and its CSV report: the options that choose them, and runs of the
// game's own scene whose rows add up (money before, less the upgrades, plus the income, is the
// money after; one level's money after is the next one's money before), a player who never
// upgrades keeping every station at level 1, and a careless driver hitting more traffic than a
// perfect one on the same level with the same seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"
#include "engine/input/screen.h"
#include "tests/app/csv_fields.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using app::CommandLine;
using app::GameApp;

using Row = std::map<std::string, std::string>;

using csv_fields::Split;

// Reads the report into one map per line, keyed by the header's column names, so the tests do not
// depend on column order. A file that is absent or empty gives no rows, which the tests catch by
// checking the row count before they index.
std::vector<Row> ReadTable(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::string line;
    std::vector<Row> rows;
    if (!std::getline(stream, line)) {
        return rows;
    }
    const std::vector<std::string> header = Split(line);
    while (std::getline(stream, line)) {
        const std::vector<std::string> fields = Split(line);
        Row row;
        // Stops at the shorter of the two lists: a short line leaves its last columns out of the
        // map, and a later at() on them throws instead of reading an empty value.
        for (size_t i = 0; i < header.size() && i < fields.size(); ++i) {
            row[header[i]] = fields[i];
        }
        rows.push_back(row);
    }
    return rows;
}

// Throws when the column is absent or does not begin with a number, which fails the test. It reads
// whole numbers only: 12.5 would come back as 12, so the seconds column goes through std::stod
// instead.
int64_t Number(const Row& row, const std::string& column) {
    return std::stoll(row.at(column));
}

TEST(AutoplayStyleOptionsTest, ChoosesTheStylesAndTheReport) {
    // Covers both spellings of an option's value: as the next argument and joined with an equals
    // sign.
    const app::ParseResult parsed =
        CommandLine::Parse({"--headless", "--autoplay", "--upgrades", "valuable",
                            "--driving=careless", "--report", "levels.csv"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.options.style.upgrades, app::UpgradeStyle::Valuable);
    EXPECT_EQ(parsed.options.style.driving, app::DrivingStyle::Careless);
    EXPECT_EQ(parsed.options.reportPath, "levels.csv");
    const app::ParseResult plain = CommandLine::Parse({"--headless", "--autoplay"});
    ASSERT_TRUE(plain.Ok()) << plain.error;
    EXPECT_EQ(plain.options.style.upgrades, app::UpgradeStyle::Cheapest) << "the default";
    EXPECT_EQ(plain.options.style.driving, app::DrivingStyle::Perfect);
    EXPECT_TRUE(plain.options.reportPath.empty());
}

TEST(AutoplayStyleOptionsTest, RefusesStylesItDoesNotKnowOrWithoutTheAutoplayer) {
    // Three kinds of mistake: a value that names no style (Perfect fails on its capital letter),
    // an option with its value left off, and a style or report option without --autoplay.
    const std::vector<std::vector<std::string>> wrong{
        {"--headless", "--autoplay", "--upgrades", "always"},
        {"--headless", "--autoplay", "--driving", "Perfect"},
        {"--headless", "--autoplay", "--driving"},
        {"--headless", "--autoplay", "--report"},
        {"--headless", "--upgrades", "never"},
        {"--headless", "--driving", "careless"},
        {"--headless", "--report", "levels.csv"},
    };
    for (const auto& arguments : wrong) {
        const app::ParseResult parsed = CommandLine::Parse(arguments);
        // Each list above holds at least three arguments, so index 2 is valid; keep that when
        // adding a case.
        EXPECT_FALSE(parsed.Ok()) << arguments[2];
    }
    // The arguments do not contain the word never, so finding it in the error shows that the
    // message lists the choices.
    EXPECT_NE(CommandLine::Parse({"--upgrades", "always", "--autoplay"}).error.find("never"),
              std::string::npos)
        << "the message names the styles there are";
    EXPECT_NE(CommandLine::Usage().find("--upgrades"), std::string::npos);
    EXPECT_NE(CommandLine::Usage().find("--report"), std::string::npos);
}

// Runs the whole game headless, once for each call of Play, and keeps the outcome of the latest
// run in status, noGame and the two streams. A test that plays twice must therefore check the
// first run before it starts the second.
class AutoplayReportTest : public ::testing::Test {
protected:
    // The screen state is static and would otherwise carry over from one test into the next.
    void TearDown() override { engine::Screen::Reset(); }

    // Plays `levels` levels in the style; the report's rows, or none when there is no game yet.
    std::vector<Row> Play(int levels, app::UpgradeStyle upgrades, app::DrivingStyle driving,
                          const std::string& name) {
        app::RunOptions options;
        options.headless = true;
        options.autoplay = true;
        options.levels = levels;
        // The same seed for each run, so that two runs with different styles can be compared.
        options.seed = 5;
        options.style = {upgrades, driving};
        // The name keeps the runs of one test apart: with a shared save file the second run could
        // continue the first one's progress instead of starting at level 1.
        options.savePath = (folder.Path() / (name + ".json")).string();
        options.reportPath = (folder.Path() / (name + ".csv")).string();
        // Emptied first, so that the search for the message below sees this run's output only.
        out.str("");
        err.str("");
        status = GameApp(CARFACTORY_ASSETS_DIR, out, err).Run(options);
        // Depends on the exact wording of the error; if that text changes, the tests fail on the
        // status instead of being skipped.
        noGame = err.str().find("the scene has no GameManager") != std::string::npos;
        return ReadTable(options.reportPath);
    }

    fixtures::TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;
    int status = 0;
    bool noGame = false;
};

TEST_F(AutoplayReportTest, TheRowsOfARunAddUp) {
    const std::vector<Row> rows =
        Play(2, app::UpgradeStyle::Cheapest, app::DrivingStyle::Perfect, "cheapest");
    // Has to come before the check of the status, which would report the run as failed rather than
    // skipped.
    if (noGame) {
        GTEST_SKIP() << "the game scene has no game manager yet";
    }
    ASSERT_EQ(status, GameApp::EXIT_OK) << err.str() << out.str();
    ASSERT_EQ(rows.size(), 2u) << out.str();
    EXPECT_EQ(rows[0].at("style"), "cheapest+perfect");
    EXPECT_EQ(rows[0].at("seed"), "5");
    EXPECT_EQ(Number(rows[0], "money_before"), 0) << "a new player";
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // Rows are in playing order from level 1, so index 0 is level 1.
        EXPECT_EQ(Number(row, "level"), static_cast<int64_t>(i + 1));
        EXPECT_EQ(Number(row, "money_after"),
                  Number(row, "money_before") - Number(row, "upgrade_cost") + Number(row, "income"))
            << "level " << i + 1;
        EXPECT_GT(Number(row, "income"), 0);
        EXPECT_GT(std::stod(row.at("seconds")), 10.0) << "a level is played, not skipped";
        EXPECT_GT(Number(row, "gates"), 0);
        EXPECT_GT(Number(row, "checkpoints"), 0) << "a perfect driver takes checkpoints";
    }
    EXPECT_EQ(Number(rows[1], "money_before"), Number(rows[0], "money_after"));
    EXPECT_EQ(Number(rows[0], "cars"), 3);
    EXPECT_EQ(Number(rows[1], "cars"), 5);
    // The first sale pays for at least the cheapest upgrade, which the style buys at once.
    EXPECT_GT(Number(rows[1], "upgrades_bought"), 0) << "upgrades before level 2";
    // The three stations start at level 1, so the sum less 3 is the number of levels gained:
    // levels 2, 1 and 1 add up to 4 and give 1 upgrade.
    const int levelsBought =
        static_cast<int>(Number(rows[1], "body_level") + Number(rows[1], "wheels_level") +
                         Number(rows[1], "engine_level")) -
        3;
    EXPECT_EQ(levelsBought, Number(rows[1], "upgrades_bought"));
    EXPECT_LT(Number(rows[1], "upgrades_left"), Number(rows[0], "upgrades_left"));
}

TEST_F(AutoplayReportTest, NeverUpgradingKeepsTheStationsAndCarelessDrivingHitsMore) {
    const std::vector<Row> never =
        Play(2, app::UpgradeStyle::Never, app::DrivingStyle::Perfect, "never");
    if (noGame) {
        GTEST_SKIP() << "the game scene has no game manager yet";
    }
    ASSERT_EQ(status, GameApp::EXIT_OK) << err.str() << out.str();
    ASSERT_EQ(never.size(), 2u);
    for (const Row& row : never) {
        EXPECT_EQ(Number(row, "upgrades_bought"), 0);
        EXPECT_EQ(Number(row, "upgrade_cost"), 0);
        // The cells are joined as text, not added: three times "1" gives "111", so each station
        // must be at level 1.
        EXPECT_EQ(row.at("body_level") + row.at("wheels_level") + row.at("engine_level"), "111");
    }
    // One level is enough, as it is compared with the first row of the run above. Both runs use
    // the seed 5 and buy nothing, which leaves the driving as the only difference in style.
    const std::vector<Row> careless =
        Play(1, app::UpgradeStyle::Never, app::DrivingStyle::Careless, "careless");
    // Play has overwritten the status, so the second run needs its own check.
    ASSERT_EQ(status, GameApp::EXIT_OK) << err.str() << out.str();
    ASSERT_EQ(careless.size(), 1u);
    EXPECT_EQ(careless[0].at("driving"), "careless");
    EXPECT_GT(Number(careless[0], "hits"), Number(never[0], "hits"))
        << "the same level, traffic and seed";
    // Strictly fewer, so the perfect run must have taken at least one checkpoint on this level.
    EXPECT_LT(Number(careless[0], "checkpoints"), Number(never[0], "checkpoints"));
}

}  // namespace
