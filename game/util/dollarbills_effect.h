// A burst of dollar bills, shown 1.25 units above a point; back to its pool when it has stopped.
#pragma once

#include <string_view>

#include "engine/effects/particle_effect.h"
#include "engine/effects/particle_stop_listener.h"
#include "engine/math/types.h"
#include "game/util/pooled_object.h"

namespace game {

class DollarbillsEffect : public PooledObject, public engine::ParticleStopListener {
public:
    static constexpr std::string_view TYPE_NAME = "DollarbillsEffect";
    static constexpr engine::Vec3 EFFECT_OFFSET{0.0f, 1.25f, 0.0f};

    template <class V>
    void VisitFields(V&) {}

    void Show(engine::Vec3 position);
    engine::ParticleEffect* Effect();

    void OnParticleSystemStopped(engine::ParticleEffect& effect) override;

private:
    engine::Ref<engine::ParticleEffect> _effect;
};

}  // namespace game
