/*
 * Places the node first and then starts its effect, and turns the stop notification into a virtual
 * ReturnToPool.
 */
#include "game/util/pooled_effect.h"

#include "engine/scene/scene_node.h"

namespace game {

engine::ParticleEffect* PooledEffect::Effect() {
    // Only a found effect is kept, so an empty result is looked up again.
    if (!_effect) {
        _effect = Node().GetComponent<engine::ParticleEffect>();
    }
    return _effect.Get();
}

void PooledEffect::OnParticleSystemStopped(engine::ParticleEffect&) {
    ReturnToPool();
}

void PooledEffect::PlayAt(engine::Vec3 position) {
    Node().SetPosition(position);
    if (engine::ParticleEffect* effect = Effect()) {
        effect->Play(true);
    }
}

}  // namespace game
