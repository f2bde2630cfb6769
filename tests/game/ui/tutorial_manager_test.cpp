/*
 * Walks the tutorial step by step and checks which pointer is shown, where it stands, and what the
 * player may do meanwhile. The tutorial and the game manager work together: the step number gates
 * Play and upgrades until the tutorial is finished, and from then on the gameplay state decides.
 * Completion is kept in the player's record, so a launch with a finished record shows nothing.
 */
#include "game/ui/tutorial_manager.h"

#include <gtest/gtest.h>

#include "tests/fixtures/expect_vec.h"
#include "tests/game/ui/ui_flow_scene.h"

namespace {

class TutorialManagerTest : public ::testing::Test, public fixtures::UiFlowScene {
protected:
    // The record is stored first because the manager takes the tutorial's progress from it. Only
    // the tutorial and the manager are added, without the factory and home screen that LaunchHome
    // brings.
    game::GameManager& Launch(bool tutorialDone) {
        StoreRecord(1, 0, tutorialDone);
        AddTutorial();
        game::GameManager& manager = AddGameManager();
        Frames(1);
        return manager;
    }
};

TEST_F(TutorialManagerTest, StepsAlternatePointersAndGatePlayAndUpgradesByNumber) {
    game::GameManager& manager = Launch(false);
    EXPECT_TRUE(manager.CanStartGame()) << "a new player may press Play";
    EXPECT_FALSE(manager.CanUpgardeWorkstations()) << "but not upgrade yet";
    tutorial->ShowTutorial();
    // Steps 0, 2 and 4 use the 3D pointer, and 1, 3 and 5 the screen pointer. Step 2, for example,
    // is stored with scale 0 and must appear at (2, 2, 0) with scale 1, while step 3 must appear
    // at (3, 2, 0) with scale 2.
    for (int step = 0; step <= LAST_STEP; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        EXPECT_EQ(tutorial->CurrentStep(), step);
        const bool onScreen = step % 2 == 1;
        engine::SceneNode& shown = onScreen ? *screenPointer : *pointer;
        engine::SceneNode& hidden = onScreen ? *pointer : *screenPointer;
        EXPECT_TRUE(shown.ActiveSelf());
        EXPECT_FALSE(hidden.ActiveSelf());
        fixtures::ExpectNear(shown.Position(), stepTargets[step]->Position(), 1e-4f, "placed");
        fixtures::ExpectNear(shown.LocalScale(), engine::Vec3(onScreen ? 2.0f : 1.0f), 1e-4f,
                             "a zero scale is the normal size");
        // Steps 0 to 3 allow Play and refuse upgrades; steps 4 and 5 do the reverse.
        EXPECT_EQ(manager.CanStartGame(), step < 4);
        EXPECT_EQ(manager.CanUpgardeWorkstations(), step > 3);
        // On the last pass this advances beyond step 5, which finishes the tutorial, hides both
        // pointers and sets the step back to 0.
        tutorial->ShowNextTutorialStep();
    }
    EXPECT_TRUE(manager.HasCompletedTutorial());
    EXPECT_FALSE(pointer->ActiveSelf());
    EXPECT_FALSE(screenPointer->ActiveSelf());
    EXPECT_EQ(tutorial->CurrentStep(), 0);
    EXPECT_TRUE(manager.CanStartGame());
    EXPECT_TRUE(manager.CanUpgardeWorkstations()) << "at home, the state decides now";
}

TEST_F(TutorialManagerTest, TheScreenPointerLandsOnItsTargetsRectangle) {
    Launch(false);
    tutorial->ShowTutorial();
    tutorial->ShowNextTutorialStep();
    Frames(1);
    const auto* placed = screenPointer->GetComponent<engine::RectTransform>();
    const auto* target = stepTargets[1]->GetComponent<engine::RectTransform>();
    // The pointer is authored 80 wide and the target 100, so the centres are compared, not the
    // edges.
    EXPECT_NEAR(placed->Rect().Center().x, target->Rect().Center().x, 1e-3f);
    EXPECT_NEAR(placed->Rect().Center().y, target->Rect().Center().y, 1e-3f);
}

TEST_F(TutorialManagerTest, AFinishedTutorialStaysSilent) {
    game::GameManager& manager = Launch(true);
    tutorial->ShowTutorial();
    tutorial->ShowNextTutorialStep();
    EXPECT_FALSE(pointer->ActiveSelf());
    EXPECT_FALSE(screenPointer->ActiveSelf());
    EXPECT_EQ(tutorial->CurrentStep(), 0);
    manager.SetGameplayState(game::GameplayState::Assembling, nullptr);
    EXPECT_FALSE(manager.CanUpgardeWorkstations()) << "the state decides, not the step";
}

TEST_F(TutorialManagerTest, FinishingIsSavedAndAShorterTutorialFinishesSooner) {
    game::GameManager& manager = Launch(false);
    SerializedSteps steps;
    // Keys 0 to 3 replace the usual six steps. Three advances reach key 3, which is still part of
    // the tutorial; the fourth finds no further step and finishes it.
    for (int step = 0; step <= 3; ++step) {
        steps[step] = game::TutorialStepData{false, engine::Ref<engine::SceneNode>(stepTargets[0]),
                                             engine::Vec3(0.0f)};
    }
    fixtures::SetField(*tutorial, "_tutorialData", steps);
    tutorial->ShowTutorial();
    for (int step = 0; step < 3; ++step) {
        tutorial->ShowNextTutorialStep();
    }
    EXPECT_FALSE(manager.HasCompletedTutorial());
    tutorial->ShowNextTutorialStep();
    EXPECT_TRUE(manager.HasCompletedTutorial()) << "the fourth advance passes key 3";
    const std::string stored = *Store().GetString(game::GameManager::SAVE_KEY);
    // Searches the raw text, so it relies on JSON written without a space after the colon.
    EXPECT_NE(stored.find("\"hasFinishedTutorial\":true"), std::string::npos) << stored;
}

TEST_F(TutorialManagerTest, TheSwipeHintComesAndGoesOnItsOwn) {
    Launch(false);
    tutorial->ShowTutorial();
    // Puts the pointer away first, so the check below shows that the swipe hint does not bring it
    // back.
    tutorial->HideTutorial();
    tutorial->ShowSwipeTutorial();
    EXPECT_TRUE(swipeHint->ActiveSelf());
    EXPECT_FALSE(pointer->ActiveSelf());
    tutorial->FinishSwipeTutorial();
    EXPECT_FALSE(swipeHint->ActiveSelf());
}

}  // namespace
