/*
 * Checks the truck's price label: Init opens it with the price in place, Refresh scrambles the
 * text to a new price, and Hide closes it after a delay. Time is advanced by hand to land on
 * either side of each delay.
 */
#include "game/ui/delivery_truck_ui.h"

#include <gtest/gtest.h>

#include "engine/ui/text_animation.h"
#include "tests/game/ui/ui_flow_scene.h"

namespace {

class DeliveryTruckUITest : public ::testing::Test, public fixtures::UiFlowScene {
protected:
    DeliveryTruckUITest() {
        engine::SceneNode& node = Dormant("TruckPrice", &Canvas());
        node.AddComponent<engine::RectTransform>();
        truckLabel = &node.AddComponent<game::DeliveryTruckUI>();
        price = &MakeLabel(node, "Price");
        fixtures::SetField(*truckLabel, "_carsPriceText", engine::Ref<engine::TextLabel>(price));
        node.SetActive(true);
        Frames(1);
    }
    bool Scrambling() const {
        // The text animation may not exist on the node yet; that counts as not scrambling.
        const auto* animation = price->Node().GetComponent<engine::TextAnimation>();
        return animation != nullptr && animation->IsRunning();
    }

    game::DeliveryTruckUI* truckLabel = nullptr;
    engine::TextLabel* price = nullptr;
};

TEST_F(DeliveryTruckUITest, OpensWithThePriceAtOnceAndScramblesToNewPrices) {
    truckLabel->Node().SetActive(false);
    truckLabel->Init(4200);
    EXPECT_TRUE(truckLabel->Node().ActiveSelf());
    EXPECT_EQ(price->Text(), "$4200");

    truckLabel->Refresh(4200);
    EXPECT_FALSE(Scrambling()) << "the same price starts nothing";
    truckLabel->Refresh(3100);
    // The stored price changes at once, while the text is still scrambling at 0.5 s and has
    // settled by 1.05 s.
    EXPECT_EQ(truckLabel->CurrentPrice(), 3100);
    Advance(0.5f);
    EXPECT_TRUE(Scrambling());
    Advance(0.55f);
    EXPECT_EQ(price->Text(), "$3100");
}

TEST_F(DeliveryTruckUITest, HidesHalfASecondAfterClosingUnlessOpenedAgain) {
    truckLabel->Init(100);
    truckLabel->Hide();
    // The checks at 0.45 s and 0.55 s bracket the half-second delay.
    Advance(0.45f);
    EXPECT_TRUE(truckLabel->Node().ActiveSelf()) << "the closing animation plays first";
    Advance(0.1f);
    EXPECT_FALSE(truckLabel->Node().ActiveSelf());

    truckLabel->Init(100);
    truckLabel->Hide();
    Advance(0.2f);
    // Opened again at 0.2 s, before the hide falls due at 0.5 s; the next second runs past that
    // moment, so a hide still pending would show.
    truckLabel->Init(900);
    Advance(1.0f);
    EXPECT_TRUE(truckLabel->Node().ActiveSelf()) << "a label opened again stays open";
    EXPECT_EQ(price->Text(), "$900");
}

}  // namespace
