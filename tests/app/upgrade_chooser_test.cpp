// Each upgrade style buys what it should with the money it has: never nothing, cheapest the
// cheapest it can afford, valuable the upgrade that adds most to a car's price per unit of money,
// saving for it when it cannot afford it yet.
#include "app/upgrade_chooser.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using app::StationOffer;
using app::UpgradeChooser;
using app::UpgradeStyle;

// A station whose car price multiplier is 1 + step x level, at `level`, with upgrades from level
// L costing L x base.
StationOffer Offer(float step, int level, int64_t base, bool available = true) {
    StationOffer offer;
    offer.cost = level * base;
    offer.multiplier = 1.0f + step * static_cast<float>(level);
    offer.nextMultiplier = offer.multiplier + step;
    offer.available = available;
    return offer;
}

TEST(UpgradeChooserTest, NeverBuysAnythingHoweverRich) {
    const std::vector<StationOffer> offers{Offer(0.1f, 1, 100), Offer(0.2f, 1, 50)};
    EXPECT_EQ(UpgradeChooser::Choose(UpgradeStyle::Never, offers, 1'000'000), std::nullopt);
}

TEST(UpgradeChooserTest, CheapestTakesTheCheapestAffordableStation) {
    const std::vector<StationOffer> offers{Offer(0.12f, 3, 300), Offer(0.1f, 2, 250),
                                           Offer(0.15f, 1, 400)};
    // Costs 900, 500 and 400.
    EXPECT_EQ(UpgradeChooser::Choose(UpgradeStyle::Cheapest, offers, 1000), 2u);
    EXPECT_EQ(UpgradeChooser::Choose(UpgradeStyle::Cheapest, offers, 399), std::nullopt);
    // A station at its top level (or given up on) is not offered, however cheap.
    std::vector<StationOffer> maxed = offers;
    maxed[2].available = false;
    EXPECT_EQ(UpgradeChooser::Choose(UpgradeStyle::Cheapest, maxed, 1000), 1u);
    maxed[1].available = false;
    EXPECT_EQ(UpgradeChooser::Choose(UpgradeStyle::Cheapest, maxed, 899), std::nullopt);
}

TEST(UpgradeChooserTest, ValuableSavesForTheBestValueForMoney) {
    // Body: +0.12 / 1.12 of the price for 300; wheels: +0.1 / 1.1 for 250 (the best per unit of
    // money); engine at level 2: +0.15 / 1.3 for 800.
    const std::vector<StationOffer> offers{Offer(0.12f, 1, 300), Offer(0.1f, 1, 250),
                                           Offer(0.15f, 2, 400)};
    EXPECT_GT(offers[1].Value(), offers[0].Value());
    EXPECT_GT(offers[0].Value(), offers[2].Value());
    EXPECT_EQ(UpgradeChooser::Choose(UpgradeStyle::Valuable, offers, 10'000), 1u);
    // Short of the best one it saves, even with money for none of the others either way.
    const std::vector<StationOffer> dear{Offer(0.05f, 1, 100), Offer(0.5f, 1, 200)};
    EXPECT_EQ(UpgradeChooser::Choose(UpgradeStyle::Valuable, dear, 150), std::nullopt)
        << "the cheap, poor upgrade is not bought while saving for the good one";
    EXPECT_EQ(UpgradeChooser::Choose(UpgradeStyle::Valuable, dear, 200), 1u);
    EXPECT_EQ(UpgradeChooser::Choose(UpgradeStyle::Cheapest, dear, 150), 0u);
}

TEST(UpgradeChooserTest, ValuableBreaksTiesForTheCheaperStation) {
    // Two stations of equal value: the same gain per unit of money.
    StationOffer a;
    a.cost = 400;
    a.multiplier = 1.0f;
    a.nextMultiplier = 1.2f;
    StationOffer b = a;
    b.cost = 200;
    b.nextMultiplier = 1.1f;
    EXPECT_DOUBLE_EQ(a.Value(), b.Value());
    const std::vector<StationOffer> offers{a, b};
    EXPECT_EQ(UpgradeChooser::Choose(UpgradeStyle::Valuable, offers, 1000), 1u);
    EXPECT_EQ(StationOffer{}.Value(), 0.0) << "a free or multiplier-less offer has no value";
}

}  // namespace
