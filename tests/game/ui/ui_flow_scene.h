// The flow scene with the screens the tests of the user interface tap on: the home screen with
// its Play and upgrade buttons, and a tutorial with its pointers and steps 0 to LAST_STEP.
#pragma once

#include <string>

#include "game/core/save_data.h"
#include "tests/game/core/flow_scene.h"

namespace fixtures {

// A fixture base to be mixed into a test class. The usual order is StoreRecord, then LaunchHome or
// AddTutorial, then taps and frames. The pointers below stay null until the call that builds their
// object.
class UiFlowScene : public FlowScene {
public:
    static constexpr int LAST_STEP = 5;

    // The player the next launch reads.
    void StoreRecord(int32_t level, int64_t money, bool tutorialDone) {
        Store().SetString(game::GameManager::SAVE_KEY,
                          game::SaveData(level, money, {}, tutorialDone).ToJson());
    }

    // Tutorial, factory, game manager and home screen, woken in the scene's order.
    game::GameManager& LaunchHome() {
        // LaunchHome adds the tutorial itself, so a test that calls it has no need of AddTutorial.
        AddTutorial();
        AddFactory();
        // Built asleep, so that the screen does not wake before its buttons and labels are
        // assigned.
        engine::SceneNode& homeNode = Dormant("HomeScreen", &Canvas());
        homeNode.AddComponent<engine::RectTransform>();
        home = &homeNode.AddComponent<game::HomeScreen>();
        play = &MakeButton(homeNode, "Play", {390, 200});
        upgrade = &MakeButton(homeNode, "Upgrade", {390, 500});
        caption = &MakeLabel(upgrade->Node(), "Caption");
        engine::SceneNode& priceBox = Rect(homeNode, "PriceBox", {390, 650}, {300, 80});
        price = &MakeLabel(priceBox, "Price");
        SetField(*home, "_playButton", engine::Ref<engine::Button>(play));
        SetField(*home, "_upgradeSelectedWorkstationButton", engine::Ref<engine::Button>(upgrade));
        SetField(*home, "_upgradeSelectedWorkstationButtonText",
                 engine::Ref<engine::TextLabel>(caption));
        SetField(*home, "_upgradeSelectedWorkstationPriceText",
                 engine::Ref<engine::TextLabel>(price));
        // The callback lets the manager's reference to the home screen be filled in while the
        // manager is being set up. It reads `home`, which is why the screen is created first.
        game::GameManager& manager = AddGameManager([this](game::GameManager& m) {
            SetField(m, "_homeScreen", engine::Ref<game::HomeScreen>(home));
        });
        // Woken last, once its own fields are set and the manager exists. The frame after it lets
        // the scene run before a test looks at it.
        homeNode.SetActive(true);
        Frames(1);
        return manager;
    }

    // The tutorial: steps 0 to LAST_STEP alternate between the 3D pointer (even steps, at
    // `stepTargets`, scale 0 meaning 1) and the screen pointer (odd steps, scale 2).
    game::TutorialManager& AddTutorial() {
        engine::SceneNode& node = Dormant("Tutorial");
        signPosts = &node.AddComponent<game::SignPostsController>();
        pointer = &engine.GetScene().CreateNode("SignPost", &node);
        screenPointer = &Rect(Canvas(), "SignPostUI", {0, 0}, {80, 80});
        swipeHint = &engine.GetScene().CreateNode("SwipeHint", &node);
        // All three start hidden, so one that a test finds active was shown by the tutorial.
        for (engine::SceneNode* shown : {pointer, screenPointer, swipeHint}) {
            shown->SetActive(false);
        }
        SetField(*signPosts, "_signPost", engine::Ref<engine::SceneNode>(pointer));
        SetField(*signPosts, "_signPostUI", engine::Ref<engine::SceneNode>(screenPointer));
        SetField(*signPosts, "_animatedSingPosUI", engine::Ref<engine::SceneNode>(swipeHint));
        SerializedSteps steps;
        for (int step = 0; step <= LAST_STEP; ++step) {
            engine::SceneNode& target =
                Rect(Canvas(), "Target" + std::to_string(step), {100.0f * step, 300}, {100, 100});
            // Each step has its own x, so a pointer left behind at the previous target is one unit
            // off and fails the position check.
            target.SetPosition({static_cast<float>(step), 2, 0});
            // Pushed in step order, so with one tutorial in the fixture the index is the step
            // number.
            stepTargets.push_back(&target);
            const bool onScreen = step % 2 == 1;
            steps[step] =
                game::TutorialStepData{onScreen, engine::Ref<engine::SceneNode>(target),
                                       onScreen ? engine::Vec3(2.0f) : engine::Vec3(0.0f)};
        }
        tutorial = &node.AddComponent<game::TutorialManager>();
        SetField(*tutorial, "_tutorialData", steps);
        SetField(*tutorial, "_signPostsController",
                 engine::Ref<game::SignPostsController>(signPosts));
        // Woken after the step data and the sign posts are assigned, since the component would
        // otherwise wake without them.
        node.SetActive(true);
        return *tutorial;
    }

    using SerializedSteps = game::SerializedDictionary<int32_t, game::TutorialStepData>;

    // Borrowed from the scene, which holds the nodes. They are valid only as long as their nodes
    // are.
    game::HomeScreen* home = nullptr;
    engine::Button* play = nullptr;
    engine::Button* upgrade = nullptr;
    engine::TextLabel* caption = nullptr;
    engine::TextLabel* price = nullptr;
    game::TutorialManager* tutorial = nullptr;
    game::SignPostsController* signPosts = nullptr;
    engine::SceneNode* pointer = nullptr;
    engine::SceneNode* screenPointer = nullptr;
    engine::SceneNode* swipeHint = nullptr;
    std::vector<engine::SceneNode*> stepTargets;
};

}  // namespace fixtures
