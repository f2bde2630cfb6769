// Which station upgrade the autoplayer buys on the home screen, if any, by its upgrade style
// (play_style.h). Each station is offered with the price of its next level and the multipliers
// of a car's price at its current and its next level; a car's price is the product of every
// station's multiplier, so the next level of a station raises it by next / current - 1 of itself
// whatever the other stations' levels are.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "app/play_style.h"

namespace app {

struct StationOffer {
    int64_t cost = 0;
    float multiplier = 1.0f;
    float nextMultiplier = 1.0f;
    // False at the highest level, or when the station is not to be tried again.
    bool available = true;

    // What the next level adds to a car's price, as a fraction of it, per unit of money.
    double Value() const;
};

class UpgradeChooser {
public:
    // The index of the offer to buy now with `money`, or nothing: never buys nothing; cheapest
    // the cheapest affordable offer; valuable the offer of the highest value when it is
    // affordable, and otherwise nothing (it saves for it).
    static std::optional<size_t> Choose(UpgradeStyle style, std::span<const StationOffer> offers,
                                        int64_t money);
};

}  // namespace app
