/*
 * Runs the game manager in a real engine and checks its camera switching, route choice, level and
 * money bookkeeping, delivery button and stored record. A test that needs a particular save writes
 * it through Store() before Launch, which builds the manager and runs one frame; the assertions
 * then read the manager, the camera priorities or StoredRecord(). Relaunch empties the scene but
 * keeps the preferences file, which is how one test can span several launches. The log is captured
 * into logLines, so a test can demand a single error or complete silence.
 */
#include "game/core/game_manager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/core/save_data.h"
#include "game/ui/home_screen.h"
#include "game/ui/level_panel.h"
#include "game/ui/sign_posts_controller.h"
#include "tests/fixtures/expect_vec.h"
#include "tests/game/core/flow_scene.h"

namespace {

using fixtures::SetField;
using game::GameplayState;

// Equals 34359738379. Cut to 32 bits it would become 11, so a narrowed balance anywhere between
// the manager and the stored text shows up as a wrong number.
constexpr int64_t BEYOND_32_BITS = (int64_t{1} << 35) + 11;

// FlowScene is a base rather than a member, so the tests reach cameras, Store() and Frames()
// directly, and the scene is already built when the constructor body below installs the log sink.
class GameManagerTest : public ::testing::Test, public fixtures::FlowScene {
protected:
    GameManagerTest() {
        previousSink = engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
    }
    // The sink captures this object, so it is put back here, before logLines is destroyed and
    // before the FlowScene destructor tears the scene down; a line logged during that teardown
    // would otherwise be written to a dead vector.
    ~GameManagerTest() override { engine::Log::SetSink(previousSink); }

    // The stored record, parsed; null when there is none.
    nlohmann::json StoredRecord() {
        const std::optional<std::string> text = Store().GetString(game::GameManager::SAVE_KEY);
        return text ? nlohmann::json::parse(*text) : nlohmann::json();
    }

    // The frame lets the manager and its cameras run once before anything is asserted. Whatever
    // the launch should read, such as a save record or a factory, must be in place before this
    // call.
    game::GameManager& Launch(int levelTemplates = 1) {
        game::GameManager& manager = AddGameManager(levelTemplates);
        Frames(1);
        return manager;
    }

    std::vector<std::string> logLines;
    engine::Log::Sink previousSink;
};

TEST_F(GameManagerTest, StartsAtHomeWithTheHomeCameraAloneLive) {
    game::GameManager& manager = Launch();
    EXPECT_EQ(engine::Screen::TargetFrameRate(), 60);
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::NEVER_SLEEP);
    EXPECT_EQ(manager.GameplayState(), GameplayState::Home);
    EXPECT_EQ(Priorities(), (std::vector<int>{10, 0, 0, 0, 0}));
    EXPECT_EQ(game::GameManager::Instance(), &manager);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(GameManagerTest, EachStateMakesExactlyItsOwnCameraLive) {
    game::GameManager& manager = Launch();
    // Home comes last for two reasons: the scene already starts there, so testing it first would
    // prove little, and the unknown state after the loop is then compared with Home's priorities.
    const GameplayState order[] = {GameplayState::Assembling, GameplayState::LoadingCars,
                                   GameplayState::DeliveryCars, GameplayState::SellingCars,
                                   GameplayState::Home};
    for (GameplayState state : order) {
        manager.SetGameplayState(state, nullptr);
        std::vector<int> expected(5, 0);
        // The state's number is also the index of its camera, from Home at 0 to SellingCars at 4.
        // Reordering the enum or the camera arrays of the scene breaks this link.
        expected[static_cast<size_t>(state)] = 10;
        EXPECT_EQ(Priorities(), expected) << static_cast<int>(state);
        // Priorities change inside SetGameplayState and are checked before any frame; which camera
        // is live is only asked after a frame has run.
        Frames(1);
        EXPECT_TRUE(cameras[static_cast<size_t>(state)]->IsLive()) << static_cast<int>(state);
    }
    manager.SetGameplayState(static_cast<GameplayState>(7), nullptr);
    EXPECT_EQ(Priorities(), (std::vector<int>{10, 0, 0, 0, 0}))
        << "an unknown state changes nothing";
}

TEST_F(GameManagerTest, AssemblingRetargetsTheLineCameraAndKeepsItsAuthoredOffsets) {
    game::GameManager& manager = Launch();
    engine::VirtualCamera& line = *cameras[1];
    const engine::Vec3 offset(0.0f, 4.0f, -6.0f);
    // Stores an offset while following nothing. The manager later passes only a target, so the
    // camera positions below come out right only if it keeps this offset.
    line.SetFollow(nullptr, offset);
    engine::SceneNode& chassis = engine.GetScene().CreateNode("Chassis");
    engine::SceneNode& car = engine.GetScene().CreateNode("Car");
    chassis.SetPosition({1, 0, 0});
    car.SetPosition({20, 0, 5});

    // With the chassis at (1, 0, 0) the camera must stand at (1, 4, -6); after the switch to the
    // car at (20, 0, 5) it must stand at (20, 4, -1).
    manager.SetGameplayState(GameplayState::Assembling, &chassis);
    Frames(1);
    fixtures::ExpectNear(line.Node().Position(), chassis.Position() + offset, 1e-4f, "chassis");
    manager.SetGameplayState(GameplayState::Assembling, &car);
    Frames(1);
    fixtures::ExpectNear(line.Node().Position(), car.Position() + offset, 1e-4f, "car");
    // The camera sits at the car plus the offset, so the direction back to the car is the negated
    // offset. A dot product of 1 between unit vectors means that both point the same way.
    EXPECT_NEAR(glm::dot(line.Node().Forward(), glm::normalize(-offset)), 1.0f, 1e-4f)
        << "it looks at the car";

    // The chassis is passed on purpose: had this state used its target, the line camera would jump
    // back to (1, 4, -6) instead of staying at the car.
    manager.SetGameplayState(GameplayState::LoadingCars, &chassis);
    Frames(1);
    fixtures::ExpectNear(line.Node().Position(), car.Position() + offset, 1e-4f,
                         "other states ignore the target");
}

TEST_F(GameManagerTest, TheTruckCameraShakesOnAHit) {
    game::GameManager& manager = Launch();
    // Starting from zero makes the 3 below the work of the shake alone. Advance(0.3f) then runs 18
    // frames, after which the gain must be exactly zero again, not merely small.
    cameras[3]->SetNoiseAmplitudeGain(0.0f);
    manager.ShakeTruckCamera();
    EXPECT_FLOAT_EQ(cameras[3]->NoiseAmplitudeGain(), 3.0f);
    Advance(0.3f);
    EXPECT_EQ(cameras[3]->NoiseAmplitudeGain(), 0.0f);
}

TEST_F(GameManagerTest, CarsPerLevelGrowByTwoUpToSeven) {
    // The count is 2 * level + 1, capped at 7: level 3 reaches 7 exactly, level 4 would give 9 and
    // level 50 would give 101.
    const std::pair<int, int> cases[] = {{1, 3}, {2, 5}, {3, 7}, {4, 7}, {50, 7}};
    for (const auto& [level, cars] : cases) {
        // The manager of the previous case has to go before the next one wakes, and the record has
        // to be written between the two steps so that the new manager starts at the wanted level.
        Relaunch();
        Store().SetString(game::GameManager::SAVE_KEY, game::SaveData(level, 0, {}, true).ToJson());
        EXPECT_EQ(Launch().CalculateCarsCount(), cars) << "level " << level;
    }
}

// Seven rounds over three templates wrap twice: the template index is (level - 1) % 3, so level 4
// is back at Route0 and level 7 starts the third turn.
TEST_F(GameManagerTest, EachLevelReplacesTheRouteWithItsTemplateInTurn) {
    Store().SetString(game::GameManager::SAVE_KEY, game::SaveData(1, 0, {}, true).ToJson());
    game::GameManager& manager = Launch(3);
    engine::Ref<game::DeliveryRoute> previous;
    std::vector<std::string> used;
    for (int level = 1; level <= 7; ++level) {
        manager.InitDelivery();
        ASSERT_TRUE(manager.CurrentRoute()) << "level " << level;
        used.push_back(manager.CurrentRoute()->Node().Name());
        // The templates are nodes outside any scene, so having a scene shows that the current
        // route was placed in the game's scene.
        EXPECT_TRUE(manager.CurrentRoute()->Node().GetScene() != nullptr);
        Frames(1);
        // The old route is checked a frame after InitDelivery, which gives a deferred destruction
        // time to finish. In the first round the reference is still empty, so the check passes
        // without testing anything.
        EXPECT_FALSE(previous) << "the route of level " << level - 1 << " is gone";
        previous = manager.CurrentRoute();
        manager.ShowHomeScreen();
    }
    EXPECT_EQ(used, (std::vector<std::string>{"Route0", "Route1", "Route2", "Route0", "Route1",
                                              "Route2", "Route0"}));
}

// The record says the tutorial is done, which elsewhere is enough for CanStartGame to be true, so
// the refusal here comes from the empty template list. InitDelivery must then leave the route
// empty rather than pick from nothing.
TEST_F(GameManagerTest, WithoutLevelTemplatesItReportsAndNeverStarts) {
    Store().SetString(game::GameManager::SAVE_KEY, game::SaveData(1, 0, {}, true).ToJson());
    game::GameManager& manager = Launch(0);
    EXPECT_EQ(logLines,
              (std::vector<std::string>{std::string(game::GameManager::NO_LEVELS_ERROR)}));
    EXPECT_FALSE(manager.CanStartGame());
    manager.InitDelivery();
    EXPECT_FALSE(manager.CurrentRoute());
}

TEST_F(GameManagerTest, ReturningHomeRaisesTheLevelSavesItAndThenReportsTheCompletedLevel) {
    engine::SceneNode& homeNode = Dormant("Home");
    auto& home = homeNode.AddComponent<game::HomeScreen>();
    auto& levelLabel = MakeLabel(Canvas(), "LevelText");
    engine::SceneNode& panelNode = Dormant("LevelPanel");
    auto& levelPanel = panelNode.AddComponent<game::LevelPanel>();
    SetField(levelPanel, "_levelText", engine::Ref<engine::TextLabel>(levelLabel));
    panelNode.SetActive(true);
    // The manager's references are set in the author callback because it runs while the manager's
    // node is still inactive, so they are in place when it wakes.
    game::GameManager& manager = AddGameManager([&](game::GameManager& m) {
        SetField(m, "_homeScreen", engine::Ref<game::HomeScreen>(home));
        SetField(m, "_levelPanel", engine::Ref<game::LevelPanel>(levelPanel));
    });
    homeNode.SetActive(true);
    Frames(1);
    EXPECT_EQ(levelLabel.Text(), "Level 1");

    manager.SetGameplayState(GameplayState::SellingCars, nullptr);
    // Hidden first so that the handler can tell whether ShowHomeScreen brought the screen back
    // before it reported the level; a screen still visible would make homeShownFirst true in any
    // order.
    home.Hide();
    int completions = 0;
    bool homeShownFirst = false;
    const engine::SubscriptionId id = game::GameManager::OnLevelCompleted.Subscribe([&] {
        ++completions;
        homeShownFirst = homeNode.ActiveSelf();
    });
    manager.ShowHomeScreen();
    // The event is static and outlives this test, while the handler captures locals by reference.
    // Leaving it subscribed would let a later test write into a dead stack frame.
    game::GameManager::OnLevelCompleted.Unsubscribe(id);

    EXPECT_EQ(manager.CurrentLevel(), 2);
    EXPECT_EQ(levelLabel.Text(), "Level 2");
    EXPECT_EQ(StoredRecord()["currentLevel"], 2);
    EXPECT_EQ(manager.GameplayState(), GameplayState::Home);
    EXPECT_EQ(Priorities(), (std::vector<int>{10, 0, 0, 0, 0}));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(homeShownFirst);
}

// Level 4 and 900 coins differ from a fresh start's 1 and 0, so a restart that reloaded defaults,
// or one that counted as a completed level, would be noticed.
TEST_F(GameManagerTest, RestartingADeliveryKeepsLevelAndMoneyAndReportsOnce) {
    Store().SetString(game::GameManager::SAVE_KEY, game::SaveData(4, 900, {}, true).ToJson());
    game::GameManager& manager = Launch();
    manager.SetGameplayState(GameplayState::DeliveryCars, nullptr);
    int restarts = 0;
    const engine::SubscriptionId id =
        game::GameManager::OnLevelRestarted.Subscribe([&] { ++restarts; });
    manager.RestartDelivery();
    game::GameManager::OnLevelRestarted.Unsubscribe(id);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(manager.CurrentLevel(), 4);
    EXPECT_EQ(manager.Money()->CurrencyAmount(), 900);
    EXPECT_EQ(manager.GameplayState(), GameplayState::DeliveryCars);
}

// The start-delivery button, pressed by a finger, with the tutorial's swipe hint beside it.
class StartDeliveryButtonTest : public GameManagerTest {
protected:
    // Builds the tutorial and its hint before the manager, with the hint inactive on its own node
    // so that ActiveSelf turns true only if something shows it. `tutorialDone` goes into the
    // stored record, so the manager learns it the way a real launch does.
    game::GameManager& LaunchWithButton(bool tutorialDone) {
        Store().SetString(game::GameManager::SAVE_KEY,
                          game::SaveData(1, 0, {}, tutorialDone).ToJson());
        engine::SceneNode& tutorialNode = Dormant("Tutorial");
        auto& signPosts = tutorialNode.AddComponent<game::SignPostsController>();
        swipeHint = &engine.GetScene().CreateNode("SwipeHint", &tutorialNode);
        swipeHint->SetActive(false);
        SetField(signPosts, "_animatedSingPosUI", engine::Ref<engine::SceneNode>(swipeHint));
        auto& tutorial = tutorialNode.AddComponent<game::TutorialManager>();
        SetField(tutorial, "_signPostsController",
                 engine::Ref<game::SignPostsController>(signPosts));
        tutorialNode.SetActive(true);
        // The button covers x 400 to 700 and y 200 to 320, so TapOn aims at (550, 260).
        button = &MakeButton(Canvas(), "StartDelivery", {400, 200});
        game::GameManager& manager = AddGameManager([&](game::GameManager& m) {
            SetField(m, "_startDeliveryButton", engine::Ref<engine::Button>(button));
        });
        Frames(1);
        return manager;
    }

    engine::Button* button = nullptr;
    engine::SceneNode* swipeHint = nullptr;
};

TEST_F(StartDeliveryButtonTest, PressingItHidesItAndShowsTheSwipeHintDuringTheTutorial) {
    game::GameManager& manager = LaunchWithButton(false);
    EXPECT_FALSE(button->Node().ActiveSelf()) << "hidden from start-up";
    manager.StartDelivery();
    EXPECT_EQ(manager.GameplayState(), GameplayState::DeliveryCars);
    EXPECT_EQ(Priorities(), (std::vector<int>{0, 0, 0, 10, 0}));
    manager.SetStartDeliveryButtonState(true);
    // TapOn reads the rectangle from the last layout, and the button has been hidden since
    // start-up, so it needs a frame in view before it can be tapped.
    Frames(1);
    TapOn(*button);
    EXPECT_FALSE(button->Node().ActiveSelf());
    EXPECT_TRUE(swipeHint->ActiveSelf());
}

// The same press with the tutorial done. The button must still hide itself, which shows that the
// press arrived and that the hint stayed hidden by choice.
TEST_F(StartDeliveryButtonTest, AfterTheTutorialPressingItLeavesTheTutorialAlone) {
    game::GameManager& manager = LaunchWithButton(true);
    manager.SetStartDeliveryButtonState(true);
    Frames(1);
    TapOn(*button);
    EXPECT_FALSE(button->Node().ActiveSelf());
    EXPECT_FALSE(swipeHint->ActiveSelf());
}

TEST_F(GameManagerTest, GatesFollowTheStateOnceTheTutorialIsDone) {
    Store().SetString(game::GameManager::SAVE_KEY, game::SaveData(2, 0, {}, true).ToJson());
    game::GameManager& manager = Launch();
    // Covers all five states by number: upgrading is allowed only in 0 (Home), selling is reported
    // only in 4, and starting is allowed in each of them.
    for (int state = 0; state <= 4; ++state) {
        manager.SetGameplayState(static_cast<GameplayState>(state), nullptr);
        EXPECT_EQ(manager.CanUpgardeWorkstations(), state == 0) << state;
        EXPECT_TRUE(manager.CanStartGame()) << state;
        EXPECT_EQ(manager.IsSellingCars(), state == 4) << state;
    }
}

TEST_F(GameManagerTest, OverrideSetsAreFoundByStageThenByBody) {
    game::CarOverrideAnimatorControllers sets;
    // The table is keyed by stage and then by body, while GetAnimationOverrideSet takes the body
    // first. The two failed lookups below miss at different depths: Hypercar is absent under Body,
    // and Wheels has no entry at all. Both give an empty string.
    sets[game::AssemblyLineStage::Body][game::BodyType::Saucy] = "animations/arm_saucy.json";
    game::GameManager& manager =
        AddGameManager([&](game::GameManager& m) { SetField(m, "_overrideAnimators", sets); });
    EXPECT_EQ(manager.GetAnimationOverrideSet(game::BodyType::Saucy, game::AssemblyLineStage::Body),
              "animations/arm_saucy.json");
    EXPECT_EQ(
        manager.GetAnimationOverrideSet(game::BodyType::Hypercar, game::AssemblyLineStage::Body),
        "");
    EXPECT_EQ(
        manager.GetAnimationOverrideSet(game::BodyType::Saucy, game::AssemblyLineStage::Wheels),
        "");
}

// --- player data ---

TEST_F(GameManagerTest, AFirstLaunchStartsFreshAndStoresNothingYet) {
    game::GameManager& manager = Launch();
    EXPECT_EQ(manager.CurrentLevel(), 1);
    EXPECT_EQ(manager.Money()->CurrencyAmount(), 0);
    EXPECT_FALSE(manager.HasCompletedTutorial());
    // The level is already 1 in memory, yet no record exists: launching alone must not write one.
    EXPECT_FALSE(Store().HasKey(game::GameManager::SAVE_KEY));
    EXPECT_EQ(manager.GetCurrencyType(game::CurrencyType::Money), manager.Money());
}

TEST_F(GameManagerTest, ASaveRestoresExactlyOnTheNextLaunch) {
    Store().SetString(game::GameManager::SAVE_KEY, game::SaveData(6, 0, {}, false).ToJson());
    // The test never calls SaveData itself, so the new balance has to reach the store without
    // being asked for. The record starts at 0 coins, which makes the restored amount exactly the
    // one added.
    Launch().AddMoney(BEYOND_32_BITS);
    Relaunch();
    game::GameManager& relaunched = Launch();
    EXPECT_EQ(relaunched.CurrentLevel(), 6);
    EXPECT_EQ(relaunched.Money()->CurrencyAmount(), BEYOND_32_BITS);
    EXPECT_FALSE(relaunched.HasCompletedTutorial());
    relaunched.OnTutorialCompleted();
    EXPECT_EQ(StoredRecord()["hasFinishedTutorial"], true);
    Relaunch();
    EXPECT_TRUE(Launch().HasCompletedTutorial());
}

TEST_F(GameManagerTest, EverySpendingSavesEvenWhenRefused) {
    Store().SetString(game::GameManager::SAVE_KEY, game::SaveData(1, 100, {}, true).ToJson());
    game::GameManager& manager = Launch();
    // With the loaded record removed, any record found afterwards was written by the spending
    // itself. The refused 101 leaves the 100 coins alone; spending exactly 100 is allowed and
    // leaves 0.
    Store().DeleteKey(game::GameManager::SAVE_KEY);
    manager.SpendMoney(101);
    EXPECT_EQ(manager.Money()->CurrencyAmount(), 100);
    EXPECT_EQ(StoredRecord()["moneyAmount"], 100) << "a refused spending is a save point too";
    manager.SpendMoney(100);
    EXPECT_EQ(StoredRecord()["moneyAmount"], 0);
    EXPECT_FALSE(manager.HasEnoughMoney(1));
}

TEST_F(GameManagerTest, TheStoredRecordHasItsMembersInOrder) {
    Launch().SaveData();
    // The raw text is searched because nlohmann::json sorts object members by name, so a parsed
    // record would no longer show the order in which they were written.
    const std::string text = *Store().GetString(game::GameManager::SAVE_KEY);
    const std::vector<std::string> names{"currentLevel", "moneyAmount", "workstationLevels",
                                         "hasFinishedTutorial"};
    // Zero works as the start because the opening brace puts even the first name at position 1 or
    // later.
    size_t at = 0;
    for (const std::string& name : names) {
        const size_t found = text.find("\"" + name + "\"");
        ASSERT_NE(found, std::string::npos) << name;
        EXPECT_GT(found, at) << name << " in " << text;
        at = found;
    }
}

// The factory has three stations and the record lists no levels. An empty list counts as nothing
// saved yet, unlike the list with one entry in the next test, which is reported and set aside.
TEST_F(GameManagerTest, AnEmptyStationListLoadsWithoutComplaint) {
    AddFactory();
    Store().SetString(game::GameManager::SAVE_KEY, game::SaveData(3, 40, {}, true).ToJson());
    game::GameManager& manager = Launch();
    EXPECT_EQ(manager.CurrentLevel(), 3);
    EXPECT_EQ(manager.Money()->CurrencyAmount(), 40);
    EXPECT_TRUE(logLines.empty());
    EXPECT_FALSE(Store().HasKey(game::GameManager::UNREADABLE_SAVE_KEY));
}

TEST_F(GameManagerTest, AnUnusableRecordIsKeptAsideAndTheDefaultsFillWhatIsMissing) {
    struct Case {
        const char* name;
        std::string stored;
        int32_t level;
        int64_t money;
        bool tutorial;
    };
    // Only the broken part falls back to its default. Text that does not parse yields level 1, no
    // money and no tutorial; a level of 0 becomes 1 but the money and tutorial flag stay; bad
    // station lists leave all three values as stored.
    const Case cases[] = {
        {"not a record", "{\"currentLevel\": 3, ", 1, 0, false},
        {"level below 1", game::SaveData(0, BEYOND_32_BITS, {}, true).ToJson(), 1, BEYOND_32_BITS,
         true},
        {"too few station levels", game::SaveData(5, 70, {2}, true).ToJson(), 5, 70, true},
        {"a station below level 1", game::SaveData(5, 70, {2, 0, 1}, true).ToJson(), 5, 70, true},
    };
    for (const Case& c : cases) {
        Relaunch();
        logLines.clear();
        // The preferences file survives Relaunch, so text set aside by the previous case would
        // still be there and could hide a case that sets nothing aside.
        Store().DeleteKey(game::GameManager::UNREADABLE_SAVE_KEY);
        // Relaunch removed the factory as well. Without three stations to compare with, a list of
        // one level could not be recognised as too short.
        AddFactory();
        Store().SetString(game::GameManager::SAVE_KEY, c.stored);
        game::GameManager& manager = Launch();
        EXPECT_EQ(manager.CurrentLevel(), c.level) << c.name;
        EXPECT_EQ(manager.Money()->CurrencyAmount(), c.money) << c.name;
        EXPECT_EQ(manager.HasCompletedTutorial(), c.tutorial) << c.name;
        EXPECT_EQ(Store().GetString(game::GameManager::UNREADABLE_SAVE_KEY), c.stored) << c.name;
        EXPECT_EQ(logLines.size(), 1u) << c.name;
        manager.SaveData();
        EXPECT_EQ(Store().GetString(game::GameManager::UNREADABLE_SAVE_KEY), c.stored)
            << c.name << ": the next save keeps the unreadable text";
    }
}

}  // namespace
