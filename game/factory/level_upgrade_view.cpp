#include "game/factory/level_upgrade_view.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

engine::Vec3 LevelUpgradeView::GetEffectPosition() const {
    return {};
}
void LevelUpgradeView::SetState(bool state) const {}

}  // namespace game
