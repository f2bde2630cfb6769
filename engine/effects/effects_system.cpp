// The list of registered particle effects and the per-frame advance; see effects_system.h.
#include "engine/effects/effects_system.h"

#include "engine/core/log.h"
#include "engine/effects/particle_effect.h"

namespace engine {
namespace {

EffectsSystem* current = nullptr;

}  // namespace

EffectsSystem::~EffectsSystem() {
    for (ParticleEffect* effect : _effects) {
        if (effect != nullptr) {
            effect->_run.system = nullptr;
        }
    }
    if (current == this) {
        current = nullptr;
    }
}

EffectsSystem* EffectsSystem::Current() {
    return current;
}

void EffectsSystem::MakeCurrent() {
    current = this;
}

void EffectsSystem::Update(float deltaTime) {
    if (_updating) {
        Log::Warning("EffectsSystem::Update: called again from inside Update; ignored");
        return;
    }
    _updating = true;
    // Effects registered from a callback sit past `count` and wait for the next Update.
    const size_t count = _effects.size();
    for (size_t i = 0; i < count; ++i) {
        if (ParticleEffect* effect = _effects[i]) {
            effect->Advance(deltaTime);
        }
    }
    _updating = false;
    if (_emptySlots > 0) {
        Compact();
    }
}

void EffectsSystem::Register(ParticleEffect& effect) {
    effect._run.system = this;
    effect._run.systemIndex = _effects.size();
    _effects.push_back(&effect);
}

void EffectsSystem::Unregister(ParticleEffect& effect) {
    const size_t index = effect._run.systemIndex;
    effect._run.system = nullptr;
    if (index >= _effects.size() || _effects[index] != &effect) {
        return;
    }
    if (_updating) {
        // The loop in Update is still walking the list: only empty the slot.
        _effects[index] = nullptr;
        ++_emptySlots;
        return;
    }
    ParticleEffect* last = _effects.back();
    _effects[index] = last;
    if (last != nullptr) {
        last->_run.systemIndex = index;
    }
    _effects.pop_back();
}

void EffectsSystem::Compact() {
    size_t kept = 0;
    for (ParticleEffect* effect : _effects) {
        if (effect != nullptr) {
            effect->_run.systemIndex = kept;
            _effects[kept++] = effect;
        }
    }
    _effects.resize(kept);
    _emptySlots = 0;
}

}  // namespace engine
