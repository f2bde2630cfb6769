// One look of the home screen's upgrade card: the card's colour, its caption and level text's
// colour, and the price's colour.
#pragma once

#include "engine/math/types.h"

namespace game {

struct UpgradeCardLook {
    engine::Vec4 cardColor{1.0f};
    engine::Vec4 textColor{0.122f, 0.141f, 0.188f, 1.0f};
    engine::Vec4 priceColor{0.122f, 0.141f, 0.188f, 1.0f};

    template <class V>
    void VisitFields(V& v) {
        v("cardColor", cardColor);
        v("textColor", textColor);
        v("priceColor", priceColor);
    }
};

}  // namespace game
