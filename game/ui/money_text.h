// How the screens write money: a dollar sign before the whole amount ("$1250"), set at once or
// revealed by a scramble of the label.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/ui/text_label.h"

namespace game {

class MoneyText {
public:
    MoneyText() = delete;

    // "$" and the amount: 1250 reads "$1250", -30 reads "$-30".
    static std::string Format(int64_t amount);
    // Scrambles `label` (rich text on) to Format(amount) over `seconds`, through the label's
    // TextAnimation (added to its object when it has none). A later scramble replaces this one.
    static void Scramble(engine::TextLabel& label, int64_t amount, float seconds);
    // Ends a running scramble of `label` where it is, so that it cannot overwrite a later text.
    static void StopScramble(engine::TextLabel& label);
};

}  // namespace game
