// The player's money account.
#pragma once

#include "game/core/currency.h"

namespace game {

class Money : public Currency {
public:
    explicit Money(int64_t amount);
};

}  // namespace game
