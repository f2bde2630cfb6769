// One level decoration of a workstation: shown from its level on, with the kind of smoke that
// puffs when that level is reached.
#pragma once

#include "engine/core/object.h"
#include "engine/math/types.h"
#include "engine/scene/scene_node.h"

namespace game {

struct LevelUpgradeView {
    engine::Ref<engine::SceneNode> visual;
    bool useFlatSmokeEffect = false;

    template <class V>
    void VisitFields(V& v) {
        v("visual", visual);
        v("useFlatSmokeEffect", useFlatSmokeEffect);
    }

    engine::Vec3 GetEffectPosition() const;
    void SetState(bool state) const;
};

}  // namespace game
