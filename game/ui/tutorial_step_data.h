// One authored tutorial step: which pointer, where, and how big (zero scale means 1).
#pragma once

#include "engine/core/object.h"
#include "engine/math/types.h"
#include "engine/scene/scene_node.h"

namespace game {

struct TutorialStepData {
    bool signPostOnUI = false;
    engine::Ref<engine::SceneNode> signPostPosition;
    engine::Vec3 signPostScale{0.0f};

    template <class V>
    void VisitFields(V& v) {
        v("signPostOnUI", signPostOnUI);
        v("signPostPosition", signPostPosition);
        v("signPostScale", signPostScale);
    }
};

}  // namespace game
