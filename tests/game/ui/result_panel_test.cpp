/*
 * Follows the end of a delivery from the result panel back to the home screen or into a restart.
 * The fixture launches the game with 100 in the purse and hands the panel to the manager, and the
 * tests open it through the manager's success and failure calls. They then step time to check the
 * order of events: Continue appears after 1.5 s, the income counts up for about a second, and only
 * then is it added to the money.
 */
#include "game/ui/result_panel.h"

#include <gtest/gtest.h>

#include "engine/tween/tween_animation.h"
#include "game/core/game_sounds.h"
#include "tests/game/sound_ear.h"
#include "tests/game/ui/ui_flow_scene.h"

namespace {

// Large enough for the final text "$1250" to differ from the "$0" shown before the count.
constexpr int64_t INCOME = 1250;

// A delivery's end: the game manager with its result panel, home screen and fader.
class ResultPanelTest : public ::testing::Test, public fixtures::UiFlowScene {
protected:
    ResultPanelTest() {
        // Must come before LaunchHome, which starts the manager that reads the record. Level 1 and
        // 100 money are the base of the later checks: level 2 after Continue, 1350 after the
        // income.
        StoreRecord(1, 100, true);
        engine::SceneNode& node = Dormant("ResultPanel", &Canvas());
        node.AddComponent<engine::RectTransform>();
        panel = &node.AddComponent<game::ResultPanel>();
        body = &engine.GetScene().CreateNode("Results", &node);
        bodyAnimation = &body->AddComponent<engine::TweenAnimation>();
        bodyAnimation->SetKind(engine::TweenAnimationKind::UniformScale);
        // With auto play off, a playing tween after the success call proves that the panel started
        // it.
        bodyAnimation->SetAutoPlay(false);
        money = &MakeLabel(node, "Money");
        continueButton = &MakeButton(node, "Continue", {390, 300});
        restartButton = &MakeButton(node, "Restart", {390, 600});
        successUI = &engine.GetScene().CreateNode("Success", &node);
        failUI = &engine.GetScene().CreateNode("Fail", &node);
        fixtures::SetField(*panel, "_resultsUI", engine::Ref<engine::SceneNode>(body));
        fixtures::SetField(*panel, "_moneyText", engine::Ref<engine::TextLabel>(money));
        fixtures::SetField(*panel, "_continueButton", engine::Ref<engine::Button>(continueButton));
        fixtures::SetField(*panel, "_restartButton", engine::Ref<engine::Button>(restartButton));
        fixtures::SetField(*panel, "_successUI", engine::Ref<engine::SceneNode>(successUI));
        fixtures::SetField(*panel, "_failUI", engine::Ref<engine::SceneNode>(failUI));
        manager = &LaunchHome();
        // The panel wakes only now, when its fields are filled in and the manager exists.
        node.SetActive(true);
        // The delivery calls on the manager reach the panel through this reference, so it has to
        // be set before a test makes one.
        fixtures::SetField(*manager, "_resultPanel", engine::Ref<game::ResultPanel>(panel));
        // Hidden so that a visible home screen after Continue can only come from the tap.
        home->Hide();
        Frames(1);
    }

    int64_t Money() const { return manager->Money()->CurrencyAmount(); }

    // The nodes and components belong to the scene. These pointers only borrow them and are filled
    // in by the constructor.
    game::GameManager* manager = nullptr;
    game::ResultPanel* panel = nullptr;
    engine::SceneNode* body = nullptr;
    engine::TweenAnimation* bodyAnimation = nullptr;
    engine::TextLabel* money = nullptr;
    engine::Button* continueButton = nullptr;
    engine::Button* restartButton = nullptr;
    engine::SceneNode* successUI = nullptr;
    engine::SceneNode* failUI = nullptr;
};

TEST_F(ResultPanelTest, StartsHidden) {
    EXPECT_FALSE(panel->Node().ActiveSelf());
    EXPECT_EQ(money->Text(), "$0");
}

TEST_F(ResultPanelTest, SuccessCountsTheIncomeUpThenAddsItOnce) {
    manager->ShowDeliverySucceedPanel(INCOME);
    EXPECT_TRUE(panel->Node().ActiveSelf());
    EXPECT_TRUE(successUI->ActiveSelf());
    EXPECT_FALSE(failUI->ActiveSelf());
    EXPECT_FALSE(restartButton->Node().ActiveSelf());
    EXPECT_TRUE(bodyAnimation->GetTween().IsPlaying());

    // The steps add up to 1.45, 1.55, 2.45 and 2.55 s. They bracket the two moments that matter:
    // Continue at 1.5 s and the end of the count at about 2.5 s.
    Advance(1.45f);
    EXPECT_EQ(money->Text(), "$0");
    EXPECT_FALSE(continueButton->Node().ActiveSelf()) << "Continue waits 1.5 s";
    Advance(0.1f);
    EXPECT_TRUE(continueButton->Node().ActiveSelf());
    EXPECT_NE(money->Text(), "$1250") << "scrambling";
    EXPECT_EQ(Money(), 100);
    Advance(0.9f);
    EXPECT_EQ(Money(), 100) << "not before the count ends";
    Advance(0.1f);
    EXPECT_EQ(money->Text(), "$1250");
    EXPECT_EQ(Money(), 100 + INCOME);
    // Time well past the end shows that the finished count does not pay a second time.
    Advance(2.0f);
    EXPECT_EQ(Money(), 100 + INCOME) << "once";
}

TEST_F(ResultPanelTest, ContinuePressedAtOnceStillBringsTheIncomeAfterTheHomeScreen) {
    manager->SetGameplayState(game::GameplayState::SellingCars, nullptr);
    manager->ShowDeliverySucceedPanel(INCOME);
    // Just after Continue appears, so the tap falls in the middle of the count.
    Advance(1.55f);
    TapOn(*continueButton);
    EXPECT_FALSE(panel->Node().ActiveSelf());
    EXPECT_TRUE(home->Node().ActiveSelf());
    EXPECT_EQ(manager->CurrentLevel(), 2);
    EXPECT_EQ(manager->GameplayState(), game::GameplayState::Home);
    EXPECT_EQ(Money(), 100);
    // The income is still owed after the panel has closed: 100 right after the tap, 1350 a second
    // later.
    Advance(1.0f);
    EXPECT_EQ(Money(), 100 + INCOME);
    EXPECT_EQ(money->Text(), "$0") << "ready for the next opening";

    manager->ShowDeliverySucceedPanel(INCOME);
    Frames(1);
    EXPECT_EQ(money->Text(), "$0") << "the frozen count did not come back";
}

TEST_F(ResultPanelTest, NoIncomeShowsZeroAndAddsNothing) {
    manager->ShowDeliverySucceedPanel(0);
    // Longer than the 2.5 s a normal count needs, so a late payment would show.
    Advance(3.0f);
    EXPECT_TRUE(continueButton->Node().ActiveSelf());
    EXPECT_EQ(money->Text(), "$0");
    EXPECT_EQ(Money(), 100);
}

TEST_F(ResultPanelTest, FailOffersRestartAtOnceAndRestartDrivesAgain) {
    // A marker text that the panel does not produce here; if it survives, the failure path left
    // the label alone.
    money->SetText("$77");
    manager->ShowDeliveryFailedPanel();
    EXPECT_TRUE(panel->Node().ActiveSelf());
    EXPECT_TRUE(failUI->ActiveSelf());
    EXPECT_FALSE(successUI->ActiveSelf());
    EXPECT_TRUE(restartButton->Node().ActiveSelf());
    EXPECT_FALSE(continueButton->Node().ActiveSelf());
    EXPECT_EQ(money->Text(), "$77") << "the label is not touched";

    int restarts = 0;
    const engine::SubscriptionId id =
        game::GameManager::OnLevelRestarted.Subscribe([&] { ++restarts; });
    Frames(1);
    TapOn(*restartButton);
    // The handler holds a reference to the local counter and the event is static, so it must be
    // removed before the test returns.
    game::GameManager::OnLevelRestarted.Unsubscribe(id);
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(panel->Node().ActiveSelf());
    // Past the 1.5 s at which a success would show Continue, to prove that no such delay was
    // started.
    Advance(3.0f);
    EXPECT_FALSE(continueButton->Node().ActiveSelf());
}

// The panel is heard: a fanfare on success and coins while the income counts up, a sad tune on
// failure.
TEST_F(ResultPanelTest, SuccessRingsCoinsThroughTheCountAndFailureIsHeardToo) {
    fixtures::SoundEar ear(engine);
    manager->ShowDeliverySucceedPanel(INCOME);
    Frames(1);
    EXPECT_EQ(ear.Plays(game::GameSounds::SUCCESS), 1u);
    Advance(1.45f);
    EXPECT_EQ(ear.Plays(game::GameSounds::COIN), 0u) << "the count starts with Continue";
    // Passes the 1.5 s mark and stops about halfway through the count. A coin number strictly
    // between 0 and COIN_TICKS shows that the sounds are spread over the count, not played at
    // once.
    Advance(0.1f + game::ResultPanel::SCRAMBLE_TIME / 2.0f);
    const uint32_t halfway = ear.Plays(game::GameSounds::COIN);
    EXPECT_GT(halfway, 0u);
    EXPECT_LT(halfway, static_cast<uint32_t>(game::GameSounds::COIN_TICKS));
    Advance(game::ResultPanel::SCRAMBLE_TIME);
    EXPECT_EQ(ear.Plays(game::GameSounds::COIN),
              static_cast<uint32_t>(game::GameSounds::COIN_TICKS));

    // Closes the success before the failure opens. The fanfare number must stay at 1, so failing
    // does not replay it.
    panel->Hide();
    manager->ShowDeliveryFailedPanel();
    Frames(1);
    EXPECT_EQ(ear.Plays(game::GameSounds::FAIL), 1u);
    EXPECT_EQ(ear.Plays(game::GameSounds::SUCCESS), 1u);
}

}  // namespace
