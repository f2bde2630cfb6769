#include "game/util/emoji_effect.h"

#include <cstdlib>

#include "game/delivery/citizen.h"

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void EmojiEffect::Show(Citizen* currentCitizen) {}
void EmojiEffect::ReturnToPool() {}
engine::ParticleEffect* EmojiEffect::Effect() {
    return {};
}
void EmojiEffect::OnParticleSystemStopped(engine::ParticleEffect& effect) {}

}  // namespace game
