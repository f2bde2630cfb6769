#include "game/core/money.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

Money::Money(int64_t amount) : Currency(amount) {}

}  // namespace game
