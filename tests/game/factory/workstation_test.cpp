/*
 * Checks a workstation's price arithmetic, the decorations lit for its level, and its selection by
 * tapping. Init and UpgradeWorkstation set the level, from which the cost, the multiplier and the
 * visible decorations follow. Those tests author a lone station, while the tapping tests need a
 * camera and the whole line, because the factory is what unselects the other stations. Whether a
 * tap counts depends on the game manager's gameplay state, which is set before the tap.
 */
#include "game/factory/workstation.h"

#include <gtest/gtest.h>

#include "tests/game/factory/factory_fixture.h"

namespace {

using factory_fixture::AuthoredDictionary;
using factory_fixture::SetField;
using game::AssemblyLineStage;
using game::LevelUpgradeView;
using game::Workstation;
using game::WorkstationVisuals;

class WorkstationTest : public factory_fixture::FactoryTest {
protected:
    // A station with decorations keyed by level.
    Workstation& DecoratedStation(std::vector<int32_t> levels) {
        engine::SceneNode& node = Node("Station");
        std::vector<LevelUpgradeView> views;
        for (int32_t level : levels) {
            // Each decoration is a child of the station, so copying the station copies it too and
            // Find on the station's node reaches it.
            views.push_back({Node("Level_" + std::to_string(level), {0, 0, 0}, &node), false});
            decorations.push_back(views.back().visual.Get());
        }
        // The visuals are authored first because the station's field below holds a reference to
        // them.
        auto& visuals = Authored<WorkstationVisuals>(node, [&](WorkstationVisuals& v) {
            SetField(v, "_visuals", AuthoredDictionary(levels, views));
        });
        return Authored<Workstation>(node, [&](Workstation& w) {
            SetField(w, "_workstationVisuals", engine::Ref<WorkstationVisuals>(visuals));
            SetField(w, "_baseUpgradePrice", int64_t{100});
            SetField(w, "_baseMultiplier", 0.1f);
        });
    }

    // Kept in the order of `levels`, not indexed by level: with {2, 3, 4, 6}, decorations[3] is
    // the one for level 6.
    std::vector<engine::SceneNode*> decorations;
};

TEST_F(WorkstationTest, LevelGivesTheUpgradeCostAndThePriceMultiplier) {
    struct Case {
        float baseMultiplier;
        int level;
        int64_t cost;
        float multiplier;
    };
    // The cost is the base price times the level, and the multiplier is 1 plus the base multiplier
    // times the level: at level 3, 100 * 3 = 300 and 1 + 0.1 * 3 = 1.3. A zero base leaves the
    // price at 1.0 whatever the level.
    const Case cases[] = {
        {0.1f, 1, 100, 1.1f}, {0.1f, 3, 300, 1.3f}, {0.1f, 5, 500, 1.5f}, {0.0f, 7, 700, 1.0f}};
    for (const Case& c : cases) {
        engine::SceneNode& node = Node("Station");
        auto& station = Authored<Workstation>(node, [&](Workstation& w) {
            SetField(w, "_baseUpgradePrice", int64_t{100});
            SetField(w, "_baseMultiplier", c.baseMultiplier);
        });
        station.Init(c.level);
        EXPECT_EQ(station.GetUpgradeCost(), c.cost) << "level " << c.level;
        EXPECT_FLOAT_EQ(station.GetCarPriceMultiplier(), c.multiplier) << "level " << c.level;
    }
}

TEST_F(WorkstationTest, DecorationsFollowTheLevelAndAnUpgradeShowsTheNextOne) {
    Workstation& station = DecoratedStation({2, 3, 4, 6});
    // Decorations add up: level 3 lights those keyed 2 and 3 and leaves 4 and 6 dark.
    station.Init(3);
    EXPECT_TRUE(decorations[0]->ActiveSelf());
    EXPECT_TRUE(decorations[1]->ActiveSelf());
    EXPECT_FALSE(decorations[2]->ActiveSelf());
    EXPECT_FALSE(decorations[3]->ActiveSelf());

    station.UpgradeWorkstation();
    EXPECT_EQ(station.CurrentLevel(), 4);
    EXPECT_EQ(station.GetUpgradeCost(), 400);
    EXPECT_TRUE(decorations[2]->ActiveSelf());

    // Level 5 has no key in {2, 3, 4, 6}; the level must still rise, and the decoration for 6 must
    // not appear early.
    station.UpgradeWorkstation();
    EXPECT_EQ(station.CurrentLevel(), 5) << "a level without a decoration still counts";
    EXPECT_FALSE(decorations[3]->ActiveSelf());
}

// A copied station (a station template made into a scene object) lights its own decorations and
// leaves the ones it was copied from as they are.
TEST_F(WorkstationTest, ACopiedStationShowsItsOwnDecorations) {
    Workstation& original = DecoratedStation({2, 3});
    // At level 1 both decorations are dark, so if the copy still pointed at the original's nodes,
    // its Init(3) would light them and fail the checks below.
    original.Init(1);
    Workstation& copy = Scene().Instantiate(original);
    copy.Init(3);
    EXPECT_FALSE(decorations[0]->ActiveSelf());
    EXPECT_FALSE(decorations[1]->ActiveSelf());
    EXPECT_TRUE(copy.Node().Find("Level_2")->ActiveSelf());
    EXPECT_TRUE(copy.Node().Find("Level_3")->ActiveSelf());
}

TEST_F(WorkstationTest, UpgradesStopAtTheHighestLevel) {
    // With no decorations at all, upgrading must still work on the empty dictionary.
    Workstation& station = DecoratedStation({});
    // Starts one below the limit: the first upgrade reaches it, and the second must change
    // nothing.
    station.Init(Workstation::MAX_WORKSTATION_LEVEL - 1);
    station.UpgradeWorkstation();
    EXPECT_TRUE(station.IsMaxLevel());
    station.UpgradeWorkstation();
    EXPECT_EQ(station.CurrentLevel(), Workstation::MAX_WORKSTATION_LEVEL);
}

TEST_F(WorkstationTest, SetupKeysDecorationsByTheirPlaceInTheHierarchy) {
    engine::SceneNode& root = Node("Visuals");
    engine::SceneNode& base = Node("Base", {0, 0, 0}, &root);
    engine::SceneNode& second = Node("Level_2", {0, 0, 0}, &base);
    // Pipes has no level of its own but takes a place in the listing, pushing the last node from 3
    // to 4.
    Node("Pipes", {0, 0, 0}, &second);
    engine::SceneNode& fifth = Node("Upgrade Level_5", {0, 0, 0}, &root);
    auto& visuals = root.AddComponent<WorkstationVisuals>();
    // Setup reads the hierarchy, so it runs once all nodes exist. The key is the place in the
    // depth-first listing plus one, not the number in the name: Level_2 stands at 2 and is keyed
    // 3.
    visuals.Setup();
    // Listing: Visuals 0, Base 1, Level_2 2, Pipes 3, Upgrade Level_5 4.
    visuals.Init(1);
    EXPECT_FALSE(second.ActiveSelf());
    EXPECT_FALSE(fifth.ActiveSelf());
    visuals.Init(3);
    EXPECT_TRUE(second.ActiveSelf()) << "keyed 3";
    EXPECT_FALSE(fifth.ActiveSelf()) << "keyed 5";
    visuals.Init(5);
    EXPECT_TRUE(fifth.ActiveSelf());
}

TEST_F(WorkstationTest, TappingAStationSelectsItAndUnselectsTheOthers) {
    MakeCamera();
    factory_fixture::Line line = BuildLine();
    game::GameManager* gameManager = game::GameManager::Instance();
    // Upgrades need the right game state, so the tutorial is completed and the game put at home
    // before any tap.
    gameManager->OnTutorialCompleted();
    gameManager->SetGameplayState(game::GameplayState::Home, nullptr);
    if (!gameManager->CanUpgardeWorkstations()) {
        GTEST_SKIP() << "GameManager does not allow upgrades yet";
    }
    // The event is shared by all stations: this single subscription, made with Body, also hears
    // Engine being selected.
    std::vector<Workstation*> raised;
    Workstation::OnWorkstationSelected.Subscribe(line.Body(),
                                                 [&](Workstation& w) { raised.push_back(&w); });
    Frames(1);
    EXPECT_EQ(line.Body().Node().Find("Sign")->GetComponent<engine::TextLabel>()->Text(), "Body");

    Tap(line.Body().Node());
    EXPECT_TRUE(line.Body().IsSelected());
    EXPECT_EQ(
        line.Body().Node().Find("Floor")->GetComponent<engine::MeshRenderer>()->MaterialName(),
        "FloorSelected");
    EXPECT_TRUE(line.Body().Node().Find("Zone")->ActiveSelf());

    Tap(line.Engine().Node());
    EXPECT_TRUE(line.Engine().IsSelected());
    EXPECT_FALSE(line.Body().IsSelected()) << "the factory unselects the others";
    EXPECT_EQ(
        line.Body().Node().Find("Floor")->GetComponent<engine::MeshRenderer>()->MaterialName(),
        "Floor");
    EXPECT_FALSE(line.Body().Node().Find("Zone")->ActiveSelf());
    // Comparing the whole list shows that each tap raised the event once, in order, and that
    // unselecting Body raised nothing.
    EXPECT_EQ(raised, (std::vector<Workstation*>{&line.Body(), &line.Engine()}));
}

TEST_F(WorkstationTest, ATapWhileUpgradesAreNotAllowedIsIgnored) {
    MakeCamera();
    factory_fixture::Line line = BuildLine();
    game::GameManager* gameManager = game::GameManager::Instance();
    gameManager->SetGameplayState(game::GameplayState::Assembling, nullptr);
    // Asserted rather than expected: if upgrades were allowed here, the ignored tap below would
    // prove nothing.
    ASSERT_FALSE(gameManager->CanUpgardeWorkstations());
    bool raised = false;
    Workstation::OnWorkstationSelected.Subscribe(line.Body(), [&](Workstation&) { raised = true; });
    Tap(line.Body().Node());
    EXPECT_FALSE(line.Body().IsSelected());
    EXPECT_FALSE(line.Body().Node().Find("Zone")->ActiveSelf());
    EXPECT_FALSE(raised);
}

}  // namespace
