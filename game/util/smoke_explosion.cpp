/*
 * Plays the puff exactly at the given point, without an offset.
 */
#include "game/util/smoke_explosion.h"

namespace game {

void SmokeExplosion::Show(engine::Vec3 position) {
    PlayAt(position);
}

}  // namespace game
