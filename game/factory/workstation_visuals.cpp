/*
 * Shows the decorations that belong to a station's level, from a map keyed by level. Init shows or
 * hides all the entries for a given level; Refesh adds the one for a level just reached.
 */
#include "game/factory/workstation_visuals.h"

#include "engine/scene/scene_node.h"
#include "game/core/game_manager.h"
#include "game/util/pooled_object.h"
#include "game/util/smoke_explosion.h"

namespace game {

void WorkstationVisuals::Init(int level) {
    for (const auto& [decorationLevel, view] : _visuals) {
        view.SetState(level >= decorationLevel);
    }
}

// Looks up this exact level: one without an entry changes nothing and gives no smoke.
void WorkstationVisuals::Refesh(int level) {
    const auto entry = _visuals.find(level);
    if (entry == _visuals.end()) {
        return;
    }
    const LevelUpgradeView& view = entry->second;
    view.SetState(true);
    GameManager* gameManager = GameManager::Instance();
    if (gameManager == nullptr) {
        return;
    }
    const engine::Ref<SmokeExplosion> smoke =
        gameManager->GetSmokeExplosionTemplate(view.useFlatSmokeEffect);
    if (smoke) {
        smoke->GetPooledInstance<SmokeExplosion>().Show(view.GetEffectPosition());
    }
}

void WorkstationVisuals::Setup() {
    _visuals.clear();
    int index = 0;
    Node().ForEachInSubtree([this, &index](engine::SceneNode& node) {
        if (node.Name().find("Level_") != std::string::npos) {
            _visuals.insert_or_assign(index + 1, LevelUpgradeView{node, false});
        }
        // Nodes that do not match are counted too, so reordering the hierarchy changes the keys.
        ++index;
    });
}

}  // namespace game
