// Told when a ParticleEffect on the same node has stopped: its emission is over (it ran its
// duration, or Stop was called) and its last particle has gone. Implement it on a component of
// the effect's node; pooled effects return themselves to their pool here. Called once per Play,
// during EffectsSystem::Update or inside Stop; the listener may destroy or deactivate the node.
#pragma once

namespace engine {

class ParticleEffect;

class ParticleStopListener {
public:
    virtual ~ParticleStopListener() = default;
    virtual void OnParticleSystemStopped(ParticleEffect& effect) = 0;
};

}  // namespace engine
