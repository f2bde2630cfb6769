/*
 * Writes the current level number from GameManager into the label, for example "Level 3", and
 * leaves the label untouched when either is absent.
 */
#include "game/ui/level_panel.h"

#include <string>

#include "game/core/game_manager.h"

namespace game {

void LevelPanel::RefreshLevelText() {
    engine::TextLabel* label = _levelText.Get();
    const GameManager* manager = GameManager::Instance();
    if (label == nullptr || manager == nullptr) {
        return;
    }
    label->SetText("Level " + std::to_string(manager->CurrentLevel()));
}

}  // namespace game
