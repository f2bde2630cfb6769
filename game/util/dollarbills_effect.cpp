/*
 * Adds the fixed offset to the given point before playing there.
 */
#include "game/util/dollarbills_effect.h"

namespace game {

void DollarbillsEffect::Show(engine::Vec3 position) {
    PlayAt(position + EFFECT_OFFSET);
}

}  // namespace game
