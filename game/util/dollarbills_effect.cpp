#include "game/util/dollarbills_effect.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void DollarbillsEffect::Show(engine::Vec3 position) {}
engine::ParticleEffect* DollarbillsEffect::Effect() {
    return {};
}
void DollarbillsEffect::OnParticleSystemStopped(engine::ParticleEffect& effect) {}

}  // namespace game
