// CanvasGroup: what the groups on a node and above it say about drawing and pointers.
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/scene/scene_node.h"

namespace engine {
namespace {

// Calls `visit` with each active, enabled group on `node`; stops when it returns false.
template <class Visit>
void ForEachGroupOn(const SceneNode& node, const Visit& visit) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        const auto* group = dynamic_cast<const CanvasGroup*>(&node.ComponentAt(i));
        if (group != nullptr && group->IsActiveAndEnabled() && !visit(*group)) {
            return;
        }
    }
}

}  // namespace

float CanvasGroup::Alpha() const {
    return std::clamp(_alpha, 0.0f, 1.0f);
}

float CanvasGroup::AlphaOn(const SceneNode& node) {
    float alpha = 1.0f;
    ForEachGroupOn(node, [&alpha](const CanvasGroup& group) {
        alpha *= group.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::BlocksRaycastsOn(const SceneNode& node) {
    bool blocks = true;
    ForEachGroupOn(node, [&blocks](const CanvasGroup& group) {
        blocks = group.BlocksRaycasts();
        return blocks;
    });
    return blocks;
}

bool CanvasGroup::AllowsInteraction(const SceneNode& node) {
    bool allows = true;
    for (const SceneNode* at = &node; at != nullptr && allows; at = at->Parent()) {
        ForEachGroupOn(*at, [&allows](const CanvasGroup& group) {
            allows = group.Interactable();
            return allows;
        });
    }
    return allows;
}

}  // namespace engine
