// The trace reads the real game: its state and level after each frame, the money as the account
// reports it, each record that reaches the disk, and the result panel opening and closing.
#include "app/gameplay_trace.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/game_probe.h"
#include "app/save_file_watcher.h"
#include "tests/game/core/flow_scene.h"

namespace {

class GameplayTraceTest : public ::testing::Test {
protected:
    GameplayTraceTest() {
        scene.AddFactory();
        engine::SceneNode& panelNode = scene.Dormant("ResultPanel", &scene.Canvas());
        panel = &panelNode.AddComponent<game::ResultPanel>();
        continueButton = &scene.MakeButton(panelNode, "Continue", {100, 100});
        restartButton = &scene.MakeButton(panelNode, "Restart", {100, 300});
        fixtures::SetField(*panel, "_continueButton", engine::Ref<engine::Button>(continueButton));
        fixtures::SetField(*panel, "_restartButton", engine::Ref<engine::Button>(restartButton));
        fixtures::SetField(*panel, "_successUI",
                           engine::Ref<engine::SceneNode>(
                               scene.engine.GetScene().CreateNode("Success", &panelNode)));
        fixtures::SetField(
            *panel, "_failUI",
            engine::Ref<engine::SceneNode>(scene.engine.GetScene().CreateNode("Fail", &panelNode)));
        manager = &scene.AddGameManager([this](game::GameManager& m) {
            fixtures::SetField(m, "_resultPanel", engine::Ref<game::ResultPanel>(panel));
        });
        panelNode.SetActive(true);
    }

    // What the trace printed since the last call, with a frame and its observation first.
    std::string Frame() {
        scene.Frames(1);
        probe.Refresh();
        trace.Observe(probe, {});
        return Printed();
    }
    std::string Printed() {
        const std::string printed = out.str();
        out.str("");
        return printed;
    }

    fixtures::FlowScene scene;
    game::ResultPanel* panel = nullptr;
    engine::Button* continueButton = nullptr;
    engine::Button* restartButton = nullptr;
    game::GameManager* manager = nullptr;
    std::ostringstream out;
    app::SaveFileWatcher saves{scene.PreferencesFile(), std::string(game::GameManager::SAVE_KEY)};
    app::GameProbe probe{scene.engine.GetScene()};
    app::GameplayTrace trace{out, scene.engine.GetTime(), [this] { return saves.Current(); }};
};

TEST_F(GameplayTraceTest, PrintsWhatChangesInTheGameFrameByFrame) {
    EXPECT_EQ(Frame(), "t=0.017 state Home\nt=0.017 level 1\nt=0.017 money 0\n");
    EXPECT_EQ(Frame(), "") << "nothing changed";

    manager->SetGameplayState(game::GameplayState::Assembling, nullptr);
    EXPECT_EQ(Frame(), "t=0.050 state Assembling\n");

    // Money is printed as the account reports it; the record when it is on disk after the frame.
    manager->AddMoney(306);
    EXPECT_EQ(Printed(), "t=0.050 money 306\n");
    EXPECT_EQ(Frame(),
              "t=0.067 save {\"currentLevel\":1,\"moneyAmount\":306,\"workstationLevels\":"
              "[1,1,1],\"hasFinishedTutorial\":false}\n");

    manager->ShowDeliveryFailedPanel();
    EXPECT_EQ(Frame(), "t=0.083 panel fail\n");
    panel->Hide();
    EXPECT_EQ(Frame(), "t=0.100 panel hidden\n");
    manager->ShowDeliverySucceedPanel(918);
    // The income shown is the sale's, taken when the selling starts; there was none here.
    EXPECT_EQ(Frame(), "t=0.117 panel success 0\n");
}

}  // namespace
