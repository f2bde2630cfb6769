// An emoji burst 2.5 units above a citizen. While it plays the citizen counts as showing an
// emoji; returning it to its pool (its particles stopped, or the level ended) tells the citizen.
#pragma once

#include <string_view>

#include "engine/effects/particle_effect.h"
#include "engine/effects/particle_stop_listener.h"
#include "engine/math/types.h"
#include "game/util/pooled_object.h"

namespace game {

class Citizen;

class EmojiEffect : public PooledObject, public engine::ParticleStopListener {
public:
    static constexpr std::string_view TYPE_NAME = "EmojiEffect";
    static constexpr engine::Vec3 EMOJI_EFFECT_OFFSET{0.0f, 2.5f, 0.0f};

    template <class V>
    void VisitFields(V&) {}

    void Show(Citizen* currentCitizen);
    void ReturnToPool() override;
    engine::ParticleEffect* Effect();

    void OnParticleSystemStopped(engine::ParticleEffect& effect) override;

private:
    engine::Ref<engine::ParticleEffect> _effect;
    engine::Ref<Citizen> _currentCitizen;
};

}  // namespace game
