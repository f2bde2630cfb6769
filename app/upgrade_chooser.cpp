/*
 * Picks an offer in one pass over the stations, skipping unavailable ones and keeping the index of
 * the best so far under the given style.
 */
#include "app/upgrade_chooser.h"

namespace app {

double StationOffer::Value() const {
    // Guards both divisions. Going from 1.0 to 1.2 at a cost of 100 is worth 0.2 / 100 = 0.002.
    if (cost <= 0 || multiplier <= 0.0f) {
        return 0.0;
    }
    return (static_cast<double>(nextMultiplier) / multiplier - 1.0) / static_cast<double>(cost);
}

std::optional<size_t> UpgradeChooser::Choose(UpgradeStyle style,
                                             std::span<const StationOffer> offers, int64_t money) {
    std::optional<size_t> chosen;
    for (size_t i = 0; i < offers.size(); ++i) {
        const StationOffer& offer = offers[i];
        if (!offer.available) {
            continue;
        }
        switch (style) {
            case UpgradeStyle::Never:
                return std::nullopt;
            case UpgradeStyle::Cheapest:
                if (offer.cost <= money && (!chosen || offer.cost < offers[*chosen].cost)) {
                    chosen = i;
                }
                break;
            case UpgradeStyle::Valuable: {
                // Equal values go to the cheaper station, which pays back sooner.
                const bool better =
                    !chosen || offer.Value() > offers[*chosen].Value() ||
                    (offer.Value() == offers[*chosen].Value() && offer.cost < offers[*chosen].cost);
                if (better) {
                    chosen = i;
                }
                break;
            }
        }
    }
    // Valuable ignores the money until here: a best offer costing 100 with 50 in hand gives
    // nothing, even if a lesser one is affordable.
    if (chosen && offers[*chosen].cost > money) {
        return std::nullopt;
    }
    return chosen;
}

}  // namespace app
