// Advances every particle effect once per frame. The engine owns one system and makes it
// current; ParticleEffects register with the current system when they become active and enabled
// and leave it when they stop being so (tests make their own system).
//
// Frame: the frame loop calls Update(time.DeltaTime()) once per frame at the animators' step,
// right after the animators advance and before tweens (after Update and the timed routines), so
// that world-space emission starts from where this frame's Update and animation put the node.
// Effects advance in no set order. Inside Update a ParticleStopListener may play,
// stop, deactivate or destroy effects and nodes (DestroyImmediate too): an effect that leaves
// during Update only has its slot emptied, and the list is compacted when Update ends. An effect
// that registers during Update is first advanced by the next Update.
//
// Allocation: none per frame; registering may grow the list (Reserve avoids even that).
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class ParticleEffect;

class EffectsSystem {
public:
    EffectsSystem() = default;
    EffectsSystem(const EffectsSystem&) = delete;
    EffectsSystem& operator=(const EffectsSystem&) = delete;
    // Forgets its effects (they stop advancing; nothing is told) and stops being current.
    ~EffectsSystem();

    // The system effects register with, or null.
    static EffectsSystem* Current();
    void MakeCurrent();

    // Advances every registered effect by `deltaTime` seconds (scaled game time).
    void Update(float deltaTime);

    // Registered effects: active and enabled ParticleEffects, playing or not.
    size_t EffectCount() const { return _effects.size() - _emptySlots; }
    // Makes room for `count` registered effects up front.
    void Reserve(size_t count) { _effects.reserve(count); }

private:
    friend class ParticleEffect;

    void Register(ParticleEffect& effect);
    void Unregister(ParticleEffect& effect);
    void Compact();

    std::vector<ParticleEffect*> _effects;
    size_t _emptySlots = 0;
    bool _updating = false;
};

}  // namespace engine
