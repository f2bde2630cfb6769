#include "game/core/currency.h"

namespace game {

void Currency::SetAmount(int64_t amount) {
    _currencyAmount = amount;
    Raise();
}

void Currency::AddCurrency(int64_t amount) {
    if (amount == 0) {
        return;
    }
    _currencyAmount += amount;
    Raise();
}

bool Currency::SpendCurrency(int64_t amount) {
    // Through the virtual operations, so that a derived account that changes them changes
    // spending too.
    if (!HasEnoughCurrency(amount)) {
        return false;
    }
    AddCurrency(-amount);
    return true;
}

bool Currency::HasEnoughCurrency(int64_t amount) const {
    return _currencyAmount >= amount;
}

Currency& operator+(Currency& left, const Currency& right) {
    left._currencyAmount += right._currencyAmount;
    return left;
}

void Currency::Raise() {
    if (OnCurrencyAmountChanged.HasSubscribers()) {
        OnCurrencyAmountChanged.Raise(_currencyAmount);
    }
}

}  // namespace game
