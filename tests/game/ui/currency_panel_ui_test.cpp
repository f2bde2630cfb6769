/*
 * Checks that the money panel shows the stored balance and pulses its icon when the amount
 * changes. Changes go through the game manager's money, and the panel's text follows at once,
 * without waiting for a frame.
 */
#include "game/ui/currency_panel_ui.h"

#include <gtest/gtest.h>

#include "tests/game/ui/ui_flow_scene.h"

namespace {

class CurrencyPanelUITest : public ::testing::Test, public fixtures::UiFlowScene {
protected:
    CurrencyPanelUITest() {
        // 2^33 does not fit in 32 bits, so a narrowed balance would show in the text. The record
        // is stored before the game manager is added, which takes its balance from it.
        StoreRecord(1, (int64_t{1} << 33), true);
        manager = &AddGameManager();
        engine::SceneNode& node = Dormant("MoneyPanel", &Canvas());
        node.AddComponent<engine::RectTransform>();
        panel = &node.AddComponent<game::CurrencyPanelUI>();
        label = &MakeLabel(node, "Amount");
        icon = &Rect(node, "Icon", {0, 0}, {60, 60}).AddComponent<engine::Image>();
        fixtures::SetField(*panel, "_currencyValueText", engine::Ref<engine::TextLabel>(label));
        fixtures::SetField(*panel, "_icon", engine::Ref<engine::Image>(icon));
        node.SetActive(true);
        Frames(1);
    }
    float IconScale() const { return icon->Node().LocalScale().x; }

    game::GameManager* manager = nullptr;
    game::CurrencyPanelUI* panel = nullptr;
    engine::TextLabel* label = nullptr;
    engine::Image* icon = nullptr;
};

TEST_F(CurrencyPanelUITest, ShowsTheBalanceFromItsFirstFrame) {
    EXPECT_EQ(label->Text(), "$8589934592");
    EXPECT_FALSE(panel->IsPulsing());
}

TEST_F(CurrencyPanelUITest, ChangesDuringAPulseShowButDoNotPulseAgain) {
    manager->Money()->SetAmount(10);
    EXPECT_EQ(label->Text(), "$10");
    EXPECT_TRUE(panel->IsPulsing());
    Advance(0.05f);
    EXPECT_GT(IconScale(), 1.0f) << "growing";
    manager->AddMoney(5);
    EXPECT_EQ(label->Text(), "$15");
    Advance(0.1f);
    EXPECT_TRUE(panel->IsPulsing()) << "the first pulse still runs: 0.2 s in all";
    // This is 0.22 s after the first change. Had the second change, at 0.05 s, restarted the 0.2 s
    // pulse, it would still run until 0.25 s.
    Advance(0.07f);
    EXPECT_FALSE(panel->IsPulsing());
    EXPECT_NEAR(IconScale(), 1.0f, 1e-4f) << "back to its size, no second pulse";
    manager->AddMoney(5);
    EXPECT_TRUE(panel->IsPulsing()) << "a change after the pulse pulses again";
}

}  // namespace
