// A puff of smoke at a point (a workstation upgrade); back to its pool when it has stopped.
#pragma once

#include <string_view>

#include "engine/effects/particle_effect.h"
#include "engine/effects/particle_stop_listener.h"
#include "engine/math/types.h"
#include "game/util/pooled_object.h"

namespace game {

class SmokeExplosion : public PooledObject, public engine::ParticleStopListener {
public:
    static constexpr std::string_view TYPE_NAME = "SmokeExplosion";

    template <class V>
    void VisitFields(V&) {}

    void Show(engine::Vec3 position);
    engine::ParticleEffect* Effect();

    void OnParticleSystemStopped(engine::ParticleEffect& effect) override;

private:
    engine::Ref<engine::ParticleEffect> _effect;
};

}  // namespace game
