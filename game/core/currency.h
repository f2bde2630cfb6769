// An account of one currency: a 64-bit balance that tells its listeners about every change.
// Adding raises OnCurrencyAmountChanged when the amount is not 0; SetAmount always raises it;
// a refused spending changes nothing and raises nothing. There is no bound and no overflow check.
#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "game/core/currency_type.h"

namespace game {

class Currency {
public:
    virtual ~Currency() = default;

    // Raised after a change, with the new balance.
    engine::Event<int64_t> OnCurrencyAmountChanged;

    game::CurrencyType CurrencyType() const { return _currencyType; }
    int64_t CurrencyAmount() const { return _currencyAmount; }

    void SetAmount(int64_t amount);
    virtual void AddCurrency(int64_t amount);
    // False (and nothing changes) when the balance is below `amount`.
    virtual bool SpendCurrency(int64_t amount);
    virtual bool HasEnoughCurrency(int64_t amount) const;

    // Adds the right balance into the left one without an event and returns the left account.
    friend Currency& operator+(Currency& left, const Currency& right);

protected:
    explicit Currency(int64_t amount) : _currencyAmount(amount) {}
    void SetCurrencyType(game::CurrencyType type) { _currencyType = type; }

private:
    void Raise();

    game::CurrencyType _currencyType = game::CurrencyType::Money;
    int64_t _currencyAmount = 0;
};

}  // namespace game
