/*
 * Passes the opening amount to the base account, then tags it as money.
 */
#include "game/core/money.h"

namespace game {

Money::Money(int64_t amount) : Currency(amount) {
    SetCurrencyType(CurrencyType::Money);
}

}  // namespace game
