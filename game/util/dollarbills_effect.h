// A burst of dollar bills, shown 1.25 units above a point; back to its pool when it has stopped.
#pragma once

#include <string_view>

#include "engine/math/types.h"
#include "game/util/pooled_effect.h"

namespace game {

class DollarbillsEffect : public PooledEffect {
public:
    static constexpr std::string_view TYPE_NAME = "DollarbillsEffect";
    static constexpr engine::Vec3 EFFECT_OFFSET{0.0f, 1.25f, 0.0f};

    template <class V>
    void VisitFields(V&) {}

    void Show(engine::Vec3 position);
};

}  // namespace game
