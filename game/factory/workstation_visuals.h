// A workstation's level decorations: the decoration of every level up to the station's level is
// shown; reaching a level shows its decoration with a puff of smoke.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/scene/component.h"
#include "game/factory/level_upgrade_view.h"
#include "game/util/serialized_dictionary.h"

namespace game {

class WorkstationVisuals : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "WorkstationVisuals";

    template <class V>
    void VisitFields(V& v) {
        v("_visuals", _visuals);
    }

    void Init(int level);
    void Refesh(int level);
    // Authoring help: one entry per descendant whose name contains "Level_", keyed by its
    // depth-first position (the component's own node is 0) plus one.
    void Setup();

private:
    SerializedDictionary<int32_t, LevelUpgradeView> _visuals;
};

}  // namespace game
