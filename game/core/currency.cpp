#include "game/core/currency.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void Currency::SetAmount(int64_t amount) {}
void Currency::AddCurrency(int64_t amount) {}
bool Currency::SpendCurrency(int64_t amount) {
    return {};
}
bool Currency::HasEnoughCurrency(int64_t amount) const {
    return {};
}
void Currency::Raise() {}

}  // namespace game
