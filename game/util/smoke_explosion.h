// A puff of smoke at a point (a workstation upgrade); back to its pool when it has stopped.
#pragma once

#include <string_view>

#include "engine/math/types.h"
#include "game/util/pooled_effect.h"

namespace game {

class SmokeExplosion : public PooledEffect {
public:
    static constexpr std::string_view TYPE_NAME = "SmokeExplosion";

    template <class V>
    void VisitFields(V&) {}

    void Show(engine::Vec3 position);
};

}  // namespace game
