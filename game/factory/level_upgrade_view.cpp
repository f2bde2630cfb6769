/*
 * Without a visual, SetState does nothing and the effect position is the origin.
 */
#include "game/factory/level_upgrade_view.h"

namespace game {

engine::Vec3 LevelUpgradeView::GetEffectPosition() const {
    return visual ? visual->Position() : engine::Vec3(0.0f);
}

void LevelUpgradeView::SetState(bool state) const {
    if (visual) {
        visual->SetActive(state);
    }
}

}  // namespace game
