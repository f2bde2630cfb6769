// The home screen of the authored game scene, by taps: a station tapped offers its upgrade with
// the price, the upgrade saves twice (the new level first, then the money spent), a station at
// the top level shows MAX and a price beyond the money cannot be bought. A launch on a stored
// record restores it, money beyond 32 bits included; a record that cannot be used is kept aside
// under its own key, with one log line, and the defaults stand in for what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/app/game_scene.h"

namespace {

using game::GameManager;

class GameSceneHomeTest : public fixtures::GameSceneTest {
protected:
    // The home screen shows this level and money, and the stations (body, wheels, engine) these
    // levels, with their decorations.
    void ExpectHome(int level, int64_t money, const std::vector<int>& stations) {
        EXPECT_EQ(Game().GameplayState(), game::GameplayState::Home);
        EXPECT_EQ(Text("UI/LevelPanel/Label"), "Level " + std::to_string(level));
        EXPECT_EQ(Text("UI/MoneyPanel/Value"), "$" + std::to_string(money));
        EXPECT_EQ(Game().CurrentLevel(), level);
        EXPECT_EQ(Game().Money()->CurrencyAmount(), money);
        const char* names[] = {"BodyStation", "WheelsStation", "EngineStation"};
        for (size_t i = 0; i < stations.size(); ++i) {
            EXPECT_EQ(Station(names[i]).CurrentLevel(), stations[i]) << names[i];
            for (int decoration : {2, 3, 5, 7, 10}) {
                EXPECT_EQ(Active("Factory/" + std::string(names[i]) + "/Visuals/Level_" +
                                 std::to_string(decoration)),
                          stations[i] >= decoration)
                    << names[i] << " decoration " << decoration;
            }
        }
    }
    // A tap on the upgrade button that buys nothing: the home screen and the record stay.
    void ExpectUpgradeRefused(int level, int64_t money, const std::vector<int>& stations) {
        const size_t saved = saves.size();
        TapButton("UI/Home/Upgrade/Button");
        ExpectHome(level, money, stations);
        EXPECT_EQ(saves.size(), saved);
    }
    void ExpectUpgradeOffer(const char* caption, const char* price, bool interactable) {
        ASSERT_TRUE(Active("UI/Home/Upgrade/Button")) << caption;
        EXPECT_EQ(Text("UI/Home/Upgrade/Button/Caption"), caption);
        EXPECT_EQ(Text("UI/Home/Upgrade/Button/Row/Price"), price) << caption;
        EXPECT_EQ(ButtonAt("UI/Home/Upgrade/Button").Interactable(), interactable) << caption;
    }
};

TEST_F(GameSceneHomeTest, StationsAreUpgradedByTapsAndEachUpgradeSavesTheLevelThenTheMoney) {
    Store(GameManager::SAVE_KEY, Record(3, 1000, "1,1,10", true));
    Launch();
    ExpectHome(3, 1000, {1, 1, 10});
    EXPECT_FALSE(Active("UI/Home/Upgrade/Button")) << "nothing selected yet";

    TapStation("BodyStation");
    EXPECT_TRUE(Station("BodyStation").IsSelected());
    ExpectUpgradeOffer("Upgrade Body", "-$300", true);
    TapButton("UI/Home/Upgrade/Button");
    ExpectHome(3, 700, {2, 1, 10});
    EXPECT_EQ(saves, (std::vector<std::string>{Record(3, 1000, "2,1,10", true),
                                               Record(3, 700, "2,1,10", true)}));
    ExpectUpgradeOffer("Upgrade Body", "-$600", true);
    TapButton("UI/Home/Upgrade/Button");
    ExpectHome(3, 100, {3, 1, 10});
    ASSERT_EQ(saves.size(), 4u);
    EXPECT_EQ(saves[2], Record(3, 700, "3,1,10", true));
    EXPECT_EQ(saves[3], Record(3, 100, "3,1,10", true));

    // Not enough money: the price shows, the button takes no tap.
    ExpectUpgradeOffer("Upgrade Body", "-$900", false);
    ExpectUpgradeRefused(3, 100, {3, 1, 10});

    // Another station takes over the selection; one at the top level cannot go further.
    TapStation("WheelsStation");
    EXPECT_FALSE(Station("BodyStation").IsSelected());
    EXPECT_TRUE(Station("WheelsStation").IsSelected());
    ExpectUpgradeOffer("Upgrade Wheels", "-$250", false);
    TapStation("EngineStation");
    ExpectUpgradeOffer("Upgrade Engine", "MAX", false);
    ExpectUpgradeRefused(3, 100, {3, 1, 10});
    // A second tap on the selected station lets it go.
    TapStation("EngineStation");
    EXPECT_FALSE(Station("EngineStation").IsSelected());
    EXPECT_FALSE(Active("UI/Home/Upgrade/Button"));
    EXPECT_EQ(Stored(GameManager::SAVE_KEY), Record(3, 100, "3,1,10", true));
}

TEST_F(GameSceneHomeTest, ALaunchRestoresTheStoredRecordMoneyBeyond32BitsIncluded) {
    Store(GameManager::SAVE_KEY, Record(7, 5000000000, "3,5,2", true));
    Launch();
    ExpectHome(7, 5000000000, {3, 5, 2});
    EXPECT_TRUE(Game().HasCompletedTutorial());
    // A finished tutorial shows no pointer and leaves the stations free to tap.
    TapStation("WheelsStation");
    EXPECT_FALSE(Active("TutorialManager/Pointer3D"));
    EXPECT_FALSE(Active("UI/Tutorial/Pointer"));
    ExpectUpgradeOffer("Upgrade Wheels", "-$1250", true);
    TapButton("UI/Home/Upgrade/Button");
    ExpectHome(7, 4999998750, {3, 6, 2});
    EXPECT_EQ(saves, (std::vector<std::string>{Record(7, 5000000000, "3,6,2", true),
                                               Record(7, 4999998750, "3,6,2", true)}));
    TapButton("UI/Home/PlayButton");
    EXPECT_EQ(Game().GameplayState(), game::GameplayState::Assembling);

    // A player who left in the middle of the tutorial starts it again: Play, but no upgrade.
    Quit();
    Store(GameManager::SAVE_KEY, Record(2, 40, "1,1,1", false));
    Launch();
    ExpectHome(2, 40, {1, 1, 1});
    TapStation("BodyStation");
    EXPECT_FALSE(Station("BodyStation").IsSelected());
    EXPECT_FALSE(Active("UI/Home/Upgrade/Button"));
    TapButton("UI/Home/PlayButton");
    EXPECT_EQ(Game().GameplayState(), game::GameplayState::Assembling);
    EXPECT_EQ(Tutorial().CurrentStep(), 0);
    EXPECT_TRUE(Active("TutorialManager/Pointer3D"));
}

TEST_F(GameSceneHomeTest, ARecordThatCannotBeUsedIsKeptAsideAndTheDefaultsStandIn) {
    struct Case {
        const char* what;
        std::string record;
        int level;
        int64_t money;
        std::vector<int> stations;
        bool finishedTutorial;
    };
    const Case cases[] = {
        {"not JSON", "{not json", 1, 0, {1, 1, 1}, false},
        {"a level of 0", Record(0, 500, "2,1,1", true), 1, 500, {2, 1, 1}, true},
        {"too few workstation levels", Record(3, 500, "2", true), 3, 500, {2, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(SaveFile());
        Store(GameManager::SAVE_KEY, c.record);
        std::vector<std::string> logged;
        engine::Log::Sink previous =
            engine::Log::SetSink([&logged](engine::LogLevel level, std::string_view message) {
                if (level != engine::LogLevel::Info) {
                    logged.emplace_back(message);
                }
            });
        Launch();
        engine::Log::SetSink(std::move(previous));
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("\"player_save.unreadable\""), std::string::npos) << logged[0];
        EXPECT_EQ(Stored(GameManager::UNREADABLE_SAVE_KEY), c.record);
        ExpectHome(c.level, c.money, c.stations);
        EXPECT_EQ(Game().HasCompletedTutorial(), c.finishedTutorial);
        // The next save point writes a whole record again; the kept text stays.
        TapButton("UI/Home/PlayButton");
        std::string stations;
        for (int level : c.stations) {
            stations += (stations.empty() ? "" : ",") + std::to_string(level);
        }
        EXPECT_EQ(Stored(GameManager::SAVE_KEY),
                  Record(c.level, c.money, stations, c.finishedTutorial));
        EXPECT_EQ(Stored(GameManager::UNREADABLE_SAVE_KEY), c.record);
        Quit();
    }
}

}  // namespace
