// How the screens write money: a dollar sign before the whole amount ("$1250"), set at once or
// counted up (or down) to it on the label.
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
    // Counts `label` (rich text on) from Format(from) to Format(to) over `seconds`, through the
    // label's TextAnimation (added to its object when it has none). A later count replaces this
    // one.
    static void Count(engine::TextLabel& label, int64_t from, int64_t to, float seconds);
    // Ends a running count of `label` where it is, so that it cannot overwrite a later text.
    static void StopCount(engine::TextLabel& label);
};

}  // namespace game
