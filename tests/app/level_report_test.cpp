// A level's CSV row has a value under every column of the header, each where the header names it,
// and no value that would split the row.
#include "app/level_report.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/app/csv_fields.h"

namespace {

using csv_fields::Split;

// Fills a level report with known values, writes it as a CSV row and looks the values up by column
// name, so that a value under the wrong heading can be caught. A second test takes the style
// names, which the row also contains, through the parsers and back to the enum values.
TEST(LevelReportTest, ACsvRowMatchesItsHeader) {
    app::LevelReport report;
    report.level = 4;
    // The order is body, wheels, engine. The -1 is written as "-" in both the row and the prose
    // line, while 0 is a real part number and stays 0.
    report.parts = {2, -1, 0};
    report.carPrice = 2174;
    report.cars = 7;
    report.damage = -0.8f;
    report.income = 27391;
    report.money = 28480;
    report.upgrades = 2;
    report.restarts = 1;
    report.moneyBefore = 9389;
    report.upgradeCost = 8300;
    report.upgraded = "wheels:5;body:5";
    // Same station order as the parts. The engine's 4 differs from the two 5s, so a swap of body
    // and engine would show.
    report.stationLevels = {5, 5, 4};
    report.upgradesLeft = 30100;
    report.hits = 3;
    report.checkpoints = 4;
    report.gates = 5;
    report.seconds = 61.133;
    report.gameTime = 222.667;
    const app::PlayStyle style{app::UpgradeStyle::Valuable, app::DrivingStyle::Careless};

    const std::vector<std::string> header = Split(app::LevelReport::CsvHeader());
    const std::vector<std::string> row = Split(report.CsvRow(style, 3));
    // This has to stop the test on a mismatch: the loop below indexes the row by the header's
    // positions and would read past the end of a shorter row.
    ASSERT_EQ(row.size(), header.size()) << report.CsvRow(style, 3);
    std::map<std::string, std::string> value;
    for (size_t i = 0; i < header.size(); ++i) {
        value[header[i]] = row[i];
    }
    // The map gives an empty string for a column the header lacks, so a renamed column fails its
    // comparison instead of throwing.
    EXPECT_EQ(value["style"], "valuable+careless");
    EXPECT_EQ(value["upgrades"], "valuable");
    EXPECT_EQ(value["driving"], "careless");
    EXPECT_EQ(value["seed"], "3");
    EXPECT_EQ(value["level"], "4");
    EXPECT_EQ(value["money_before"], "9389");
    EXPECT_EQ(value["upgrades_bought"], "2");
    EXPECT_EQ(value["upgrade_cost"], "8300");
    EXPECT_EQ(value["upgraded"], "wheels:5;body:5");
    EXPECT_EQ(value["body_level"], "5");
    EXPECT_EQ(value["engine_level"], "4");
    EXPECT_EQ(value["upgrades_left"], "30100");
    EXPECT_EQ(value["body_part"], "2");
    EXPECT_EQ(value["wheels_part"], "-");
    EXPECT_EQ(value["car_price"], "2174");
    EXPECT_EQ(value["damage"], "-0.8");
    EXPECT_EQ(value["hits"], "3");
    EXPECT_EQ(value["checkpoints"], "4");
    EXPECT_EQ(value["gates"], "5");
    EXPECT_EQ(value["restarts"], "1");
    EXPECT_EQ(value["income"], "27391");
    EXPECT_EQ(value["money_after"], "28480");
    EXPECT_EQ(value["seconds"], "61.133");
    EXPECT_EQ(value["game_time"], "222.667");
    // The prose line is unchanged by the table's fields.
    EXPECT_EQ(report.Line(),
              "level 4: parts body=2 wheels=- engine=0, car price 2174, cars 7, damage -0.8, "
              "income 27391, money 28480, upgrades 2, restarts 1");
}

TEST(LevelReportTest, StyleNamesReadBackAsTheStyles) {
    for (const app::UpgradeStyle style :
         {app::UpgradeStyle::Never, app::UpgradeStyle::Cheapest, app::UpgradeStyle::Valuable}) {
        EXPECT_EQ(app::PlayStyle::ParseUpgrades(app::PlayStyle::Name(style)), style);
    }
    for (const app::DrivingStyle style :
         {app::DrivingStyle::Perfect, app::DrivingStyle::Careless}) {
        EXPECT_EQ(app::PlayStyle::ParseDriving(app::PlayStyle::Name(style)), style);
    }
    // Parsing is case-sensitive, and an unknown or empty name gives nullopt rather than some
    // default style.
    EXPECT_EQ(app::PlayStyle::ParseUpgrades("Cheapest"), std::nullopt);
    EXPECT_EQ(app::PlayStyle::ParseDriving(""), std::nullopt);
}

}  // namespace
