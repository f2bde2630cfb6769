// An emoji burst 2.5 units above a citizen. While it plays the citizen counts as showing an
// emoji; returning it to its pool (its particles stopped, or the level ended) tells the citizen.
#pragma once

#include <string_view>

#include "engine/math/types.h"
#include "game/util/pooled_effect.h"

namespace game {

class Citizen;

class EmojiEffect : public PooledEffect {
public:
    static constexpr std::string_view TYPE_NAME = "EmojiEffect";
    static constexpr engine::Vec3 EMOJI_EFFECT_OFFSET{0.0f, 2.5f, 0.0f};

    template <class V>
    void VisitFields(V&) {}

    // Binds the burst to the citizen until it returns; an absent citizen sends it straight back.
    void Show(engine::Ref<Citizen> currentCitizen);
    void ReturnToPool() override;

private:
    engine::Ref<Citizen> _currentCitizen;
};

}  // namespace game
