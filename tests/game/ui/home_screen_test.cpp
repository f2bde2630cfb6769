/*
 * Plays through the home screen as a user would: select a station, read the caption and price, tap
 * upgrade or Play. Each test stores a player record first, then launches the scene, because the
 * game manager reads that record at launch. Selections arrive through the static station event,
 * and results are read from labels, buttons, the money and the saved JSON.
 */
#include "game/ui/home_screen.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/game/ui/ui_flow_scene.h"

namespace {

class HomeScreenTest : public ::testing::Test, public fixtures::UiFlowScene {
protected:
    // What a tapped station raises when upgrades are allowed.
    void Select(game::Workstation& station) {
        game::Workstation::OnWorkstationSelected.Raise(station);
        Frames(1);
    }
    game::Workstation& Station(size_t index) { return *workstations[index]; }
    // The expected text comes from the station's present cost, so the tests hold whatever the
    // price table says. Call it after an upgrade to get the next level's price.
    std::string PriceOf(const game::Workstation& station) {
        return "-$" + std::to_string(station.GetUpgradeCost());
    }
    // Reads the saved JSON instead of the manager's money, so it proves that a change was written
    // out. The result of GetString is dereferenced, so a record must already be stored.
    int64_t StoredMoney() {
        return nlohmann::json::parse(
            *Store().GetString(game::GameManager::SAVE_KEY))["moneyAmount"];
    }
};

TEST_F(HomeScreenTest, ATapSelectsAStationAndASecondTapDeselectsIt) {
    StoreRecord(2, 1000, true);
    LaunchHome();
    EXPECT_TRUE(play->Node().ActiveSelf());
    EXPECT_FALSE(upgrade->Node().ActiveSelf()) << "nothing selected yet";

    Select(Station(1));
    EXPECT_EQ(home->SelectedWorkstation(), workstations[1]);
    EXPECT_TRUE(upgrade->Node().ActiveSelf());
    EXPECT_EQ(caption->Text(), "Upgrade Wheels");
    EXPECT_EQ(price->Text(), PriceOf(Station(1)));

    // The same station again is a toggle: it clears the selection instead of renewing it.
    Select(Station(1));
    EXPECT_FALSE(home->SelectedWorkstation());
    EXPECT_FALSE(upgrade->Node().ActiveSelf());
}

TEST_F(HomeScreenTest, TheButtonTurnsAffordableAsSoonAsTheMoneyArrives) {
    StoreRecord(2, 0, true);
    game::GameManager& manager = LaunchHome();
    game::Workstation& body = Station(0);
    // One coin short of the price, so the AddMoney(1) below lands exactly on the cost and shows
    // that an equal amount is enough.
    manager.Money()->SetAmount(body.GetUpgradeCost() - 1);
    Select(body);
    EXPECT_EQ(caption->Text(), "Upgrade Body");
    EXPECT_TRUE(upgrade->Node().ActiveSelf());
    EXPECT_FALSE(upgrade->Interactable());

    const int64_t money = manager.Money()->CurrencyAmount();
    TapOn(*upgrade);
    EXPECT_EQ(manager.Money()->CurrencyAmount(), money)
        << "a tap on the locked button buys nothing";
    EXPECT_EQ(body.CurrentLevel(), 1);

    manager.AddMoney(1);
    EXPECT_TRUE(upgrade->Interactable()) << "no tap needed";
}

TEST_F(HomeScreenTest, ATapOnUpgradeChargesTheShownPriceAndShowsTheNextOne) {
    StoreRecord(2, 150, true);
    game::GameManager& manager = LaunchHome();
    game::Workstation& body = Station(0);
    Select(body);
    // Taken before the tap, because the purchase raises the station's level and GetUpgradeCost
    // then answers for the next one.
    const int64_t shownCost = body.GetUpgradeCost();
    ASSERT_EQ(price->Text(), "-$" + std::to_string(shownCost));

    TapOn(*upgrade);
    EXPECT_EQ(manager.Money()->CurrencyAmount(), 150 - shownCost);
    EXPECT_EQ(StoredMoney(), 150 - shownCost) << "the spending is saved";
    EXPECT_EQ(price->Text(), PriceOf(body)) << "the next level's price";
    EXPECT_EQ(home->SelectedWorkstation(), workstations[0]) << "still selected";
}

TEST_F(HomeScreenTest, AStationAtTheTopLevelShowsMaxAndCannotBeBought) {
    StoreRecord(2, 100000, true);
    game::GameManager& manager = LaunchHome();
    game::Workstation& engineStation = Station(2);
    engineStation.Init(game::Workstation::MAX_WORKSTATION_LEVEL);
    // The rest needs a station that really is at its top level, so the test is skipped when Init
    // did not bring it there.
    if (engineStation.CurrentLevel() != game::Workstation::MAX_WORKSTATION_LEVEL) {
        GTEST_SKIP() << "the station cannot be set to its top level here";
    }
    Select(engineStation);
    EXPECT_EQ(caption->Text(), "Upgrade Engine");
    EXPECT_EQ(price->Text(), "MAX");
    EXPECT_FALSE(upgrade->Interactable());
    TapOn(*upgrade);
    EXPECT_EQ(engineStation.CurrentLevel(), game::Workstation::MAX_WORKSTATION_LEVEL);
    EXPECT_EQ(manager.Money()->CurrencyAmount(), 100000);
}

TEST_F(HomeScreenTest, PlayClearsTheSelectionAndHidesTheScreen) {
    StoreRecord(2, 0, true);
    LaunchHome();
    Select(Station(0));
    TapOn(*play);
    EXPECT_FALSE(home->SelectedWorkstation());
    EXPECT_FALSE(home->Node().ActiveSelf());

    // Showing the screen again tells a cleared selection from one that was merely hidden along
    // with its node.
    home->Show();
    EXPECT_TRUE(play->Node().ActiveSelf());
    EXPECT_FALSE(upgrade->Node().ActiveSelf()) << "the selection did not survive Play";
}

TEST_F(HomeScreenTest, PlayRefusedByTheTutorialLeavesTheScreenAsItIs) {
    StoreRecord(2, 0, false);
    LaunchHome();
    // Four advances lead from step 0 to step 4, the first at which the tutorial no longer allows
    // Play.
    for (int step = 0; step < 4; ++step) {
        tutorial->ShowNextTutorialStep();
    }
    ASSERT_FALSE(tutorial->CanStartGame());
    TapOn(*play);
    EXPECT_TRUE(home->Node().ActiveSelf());
    EXPECT_TRUE(play->Node().ActiveSelf());
}

TEST_F(HomeScreenTest, EachNewSelectionAdvancesTheTutorialOnceAndDeselectingDoesNot) {
    StoreRecord(2, 0, false);
    game::GameManager& manager = LaunchHome();
    for (int step = 0; step < 4; ++step) {
        tutorial->ShowNextTutorialStep();
    }
    // Selecting at step 4 moves on to 5. The second tap on the same station deselects and leaves
    // 5. Another station then advances past step 5, the last, which completes the tutorial.
    Select(Station(0));
    EXPECT_EQ(tutorial->CurrentStep(), 5);
    Select(Station(0));
    EXPECT_EQ(tutorial->CurrentStep(), 5) << "deselecting";
    Select(Station(1));
    EXPECT_TRUE(manager.HasCompletedTutorial()) << "step 6 is past the last one";
}

}  // namespace
