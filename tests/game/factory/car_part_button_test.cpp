/*
 * Taps part buttons on an assembly line and checks which taps count and what a counted one sets
 * off. Each button's click event is recorded in a list, so a refused tap shows as a list that did
 * not grow. Tests that need a car start a production first, then run frames until the car waits at
 * the station in question.
 */
#include "game/factory/car_part_button.h"

#include <gtest/gtest.h>

#include "tests/fixtures/expect_vec.h"
#include "tests/game/factory/factory_fixture.h"

namespace {

using fixtures::ExpectNear;
using game::CarPartButton;

class CarPartButtonTest : public factory_fixture::FactoryTest {
protected:
    void SetUp() override {
        MakeCamera();
        line = BuildLine();
        for (auto& buttons : line.buttons) {
            for (CarPartButton* button : buttons) {
                // The pointer is captured by value because the loop variable is gone by the time a
                // click arrives. An entry reads like "Body Stand 1": the parent node's name, then
                // the part index.
                button->OnButtonClicked.Subscribe([this, button](int part) {
                    clicks.push_back(button->Node().Parent()->Name() + " " + std::to_string(part));
                });
            }
        }
    }
    // Starts a production; false (and the test skipped) when the game flow cannot assemble yet.
    bool StartProduction() {
        // The manager has to exist before this frame; if its first frame came after the production
        // started, going home would undo the assembling state.
        game::GameManager::Instance();
        Frames(1);  // the game manager's first frame puts the game at home, as at start-up
        line.factory->StartNewProduction();
        return game::GameManager::Instance()->GameplayState() == game::GameplayState::Assembling;
    }
    static const std::string& Material(const CarPartButton& button) {
        return button.Node().GetComponent<engine::MeshRenderer>()->MaterialName();
    }

    // Buttons are indexed by station, then part: buttons[1][0] is the first part at the wheels
    // station.
    factory_fixture::Line line;
    std::vector<std::string> clicks;
};

TEST_F(CarPartButtonTest, ATapBeforeTheFirstProductionIsIgnored) {
    REQUIRE_GAMEPLAY_STATE(game::GameplayState::Assembling);
    Tap(line.buttons[0][0]->Node());
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(line.Body().IsWorking());
}

TEST_F(CarPartButtonTest, AnAllowedTapSinksTheButtonColoursItAndStartsTheArm) {
    if (!StartProduction()) {
        GTEST_SKIP() << "GameManager does not switch its gameplay state yet";
    }
    ASSERT_TRUE(
        FramesUntil([&] { return line.factory->IsCarWaitingAt(game::AssemblyLineStage::Body); }));
    CarPartButton& button = *line.buttons[0][1];
    Tap(button.Node());
    EXPECT_EQ(clicks, (std::vector<std::string>{"Body Stand 1"}));
    // The part counts as assembled from the tap on, while the arm is still working.
    EXPECT_TRUE(line.Body().IsPartAssembled());
    EXPECT_TRUE(line.Body().IsWorking());
    EXPECT_EQ(Material(button), "Selected");
    EXPECT_GT(button.Node().LocalPosition().y, 0.0f) << "sinks over half a second";
    Seconds(0.5f);
    // The button sinks from a height of 0.5 to 0.
    ExpectNear(button.Node().LocalPosition(), {1, 0, 0});

    line.factory->ResetFactory();
    // No frame runs after the reset, so the button must be back at once rather than glide up.
    ExpectNear(button.Node().LocalPosition(), {1, 0.5f, 0}, 1e-4f, "back in place");
    EXPECT_EQ(Material(button), "Normal");
    EXPECT_FALSE(line.Body().IsPartAssembled());
}

TEST_F(CarPartButtonTest, TapsCountOnlyWhileTheCarWaitsAtTheStationAndTheLineIsIdle) {
    if (!StartProduction()) {
        GTEST_SKIP() << "GameManager does not switch its gameplay state yet";
    }
    Tap(line.buttons[0][0]->Node());
    Tap(line.buttons[1][0]->Node());
    EXPECT_TRUE(clicks.empty()) << "the chassis is still on its way";

    ASSERT_TRUE(
        FramesUntil([&] { return line.factory->IsCarWaitingAt(game::AssemblyLineStage::Body); }));
    Tap(line.buttons[1][0]->Node());
    EXPECT_TRUE(clicks.empty()) << "the wheels station has no car yet";
    Tap(line.buttons[0][0]->Node());
    EXPECT_EQ(clicks.size(), 1u);

    // Tries another part at the same station and then a different station, as a working arm blocks
    // the whole line.
    Tap(line.buttons[0][1]->Node());
    Tap(line.buttons[2][0]->Node());
    EXPECT_EQ(clicks.size(), 1u) << "an arm is working";

    ASSERT_TRUE(FramesUntil([&] { return !line.Body().IsWorking(); }));
    // The line itself would still accept a part here, so the two refusals below must come from the
    // state of each station.
    EXPECT_TRUE(line.factory->CanAssemblyPart()) << "the transport waits out its start delay";
    Tap(line.buttons[1][0]->Node());
    Tap(line.buttons[0][1]->Node());
    EXPECT_EQ(clicks.size(), 1u) << "the car is about to leave; the body is chosen already";

    ASSERT_TRUE(FramesUntil([&] { return line.factory->IsTransporting(); }));
    Tap(line.buttons[1][0]->Node());
    EXPECT_EQ(clicks.size(), 1u) << "the car is riding";

    ASSERT_TRUE(
        FramesUntil([&] { return line.factory->IsCarWaitingAt(game::AssemblyLineStage::Wheels); }));
    // The car already waits at the wheels, so the gameplay state is the only thing refusing this
    // tap; the same tap counts once assembling is back.
    game::GameManager::Instance()->SetGameplayState(game::GameplayState::Home, nullptr);
    Tap(line.buttons[1][0]->Node());
    EXPECT_EQ(clicks.size(), 1u) << "not while at home";
    game::GameManager::Instance()->SetGameplayState(game::GameplayState::Assembling, nullptr);
    Tap(line.buttons[1][0]->Node());
    // Comparing the whole list shows that just two of the eleven taps got through, in this order.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Body Stand 0", "Wheels Stand 0"}));
}

}  // namespace
