/*
 * Exercises an account's balance and its change event: spending, adding, setting and summing two
 * accounts. A small listener records the amounts raised, so the tests compare both the final
 * balance and the exact sequence of events. Amounts beyond 32 bits run through the same checks as
 * small ones.
 */
#include "game/core/currency.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/core/money.h"

namespace {

// Cut to 32 bits this would be just 7, so a narrowed amount anywhere gives a plainly different
// balance.
constexpr int64_t BEYOND_32_BITS = (int64_t{1} << 33) + 7;

struct Listened {
    explicit Listened(game::Currency& account) {
        // The subscription keeps the address of this object, so a Listened must not be copied or
        // moved while its account can still raise events.
        account.OnCurrencyAmountChanged.Subscribe(
            [this](int64_t amount) { events.push_back(amount); });
    }
    std::vector<int64_t> events;
};

TEST(CurrencyTest, MoneyStartsWithItsAmountSilently) {
    game::Money money(BEYOND_32_BITS);
    EXPECT_EQ(money.CurrencyType(), game::CurrencyType::Money);
    EXPECT_EQ(money.CurrencyAmount(), BEYOND_32_BITS);
}

TEST(CurrencyTest, SpendingIsAllowedUpToTheBalanceOnly) {
    struct Case {
        int64_t balance;
        int64_t spend;
        bool spent;
        int64_t after;
    };
    const Case cases[] = {
        {100, 100, true, 0},
        {100, 101, false, 100},
        {100, 30, true, 70},
        {BEYOND_32_BITS, BEYOND_32_BITS - 1, true, 1},
        {BEYOND_32_BITS, BEYOND_32_BITS + 1, false, BEYOND_32_BITS},
    };
    for (const Case& c : cases) {
        game::Money money(c.balance);
        Listened listened(money);
        // Asked before spending, since the spending itself changes the balance and with it the
        // answer.
        EXPECT_EQ(money.HasEnoughCurrency(c.spend), c.spent) << c.balance << " - " << c.spend;
        EXPECT_EQ(money.SpendCurrency(c.spend), c.spent) << c.balance << " - " << c.spend;
        EXPECT_EQ(money.CurrencyAmount(), c.after);
        const std::vector<int64_t> expected =
            c.spent ? std::vector<int64_t>{c.after} : std::vector<int64_t>{};
        EXPECT_EQ(listened.events, expected) << "a refused spending raises nothing";
    }
}

TEST(CurrencyTest, AddingRaisesOnlyForARealChangeAndSettingAlwaysRaises) {
    game::Money money(100);
    Listened listened(money);
    money.AddCurrency(0);
    EXPECT_TRUE(listened.events.empty());
    money.AddCurrency(-30);
    money.SetAmount(70);
    money.AddCurrency(BEYOND_32_BITS);
    // Adding 0 raised nothing. Adding -30 took 100 to 70, setting 70 raised again although the
    // balance stayed the same, and the large addition raised the new total.
    EXPECT_EQ(listened.events, (std::vector<int64_t>{70, 70, 70 + BEYOND_32_BITS}));
}

TEST(CurrencyTest, AdditionPutsTheRightBalanceIntoTheLeftAccountWithoutAnEvent) {
    game::Money left(BEYOND_32_BITS);
    const game::Money right(5);
    Listened listened(left);
    // The operator changes its left operand and returns a reference to it, so no third account is
    // made.
    game::Currency& sum = left + right;
    EXPECT_EQ(&sum, &left);
    EXPECT_EQ(left.CurrencyAmount(), BEYOND_32_BITS + 5);
    EXPECT_EQ(right.CurrencyAmount(), 5);
    EXPECT_TRUE(listened.events.empty());
}

// An account that refuses everything: spending must go through the overridable test.
class LockedAccount : public game::Currency {
public:
    LockedAccount() : Currency(1000) {}
    bool HasEnoughCurrency(int64_t) const override { return false; }
};

TEST(CurrencyTest, SpendingAsksTheOverridableTest) {
    LockedAccount account;
    // The balance of 1000 would cover 1, so only the override can be the cause of the refusal.
    EXPECT_FALSE(account.SpendCurrency(1));
    EXPECT_EQ(account.CurrencyAmount(), 1000);
}

}  // namespace
