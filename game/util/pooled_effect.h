// Base of the pooled particle bursts (money, emoji, smoke): the particle effect on the object's own
// node, played where the burst is placed, and a return to the pool once it has stopped.
#pragma once

#include "engine/effects/particle_effect.h"
#include "engine/effects/particle_stop_listener.h"
#include "engine/math/types.h"
#include "game/util/pooled_object.h"

namespace game {

class PooledEffect : public PooledObject, public engine::ParticleStopListener {
public:
    // The particle effect of this object's node, looked up once and kept; null when it has none.
    engine::ParticleEffect* Effect();

    // Back to the pool (through the most derived return) when the particles have stopped.
    void OnParticleSystemStopped(engine::ParticleEffect& effect) override;

protected:
    // Puts the node at `position` and plays the effect with its children.
    void PlayAt(engine::Vec3 position);

private:
    engine::Ref<engine::ParticleEffect> _effect;
};

}  // namespace game
