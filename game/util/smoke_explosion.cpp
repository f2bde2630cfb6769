#include "game/util/smoke_explosion.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void SmokeExplosion::Show(engine::Vec3 position) {}
engine::ParticleEffect* SmokeExplosion::Effect() {
    return {};
}
void SmokeExplosion::OnParticleSystemStopped(engine::ParticleEffect& effect) {}

}  // namespace game
