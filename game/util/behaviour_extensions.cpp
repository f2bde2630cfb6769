/*
 * Passes active-flag changes to a component's node or that node's parent, collects node positions
 * and builds path tweens. No state is kept between calls; the points Positions gathers have the
 * form DoPath takes, and the configured tween goes back to the caller.
 */
#include "game/util/behaviour_extensions.h"

#include <utility>

#include "engine/scene/component.h"
#include "engine/scene/scene_node.h"
#include "engine/tween/tweens.h"

namespace game {

void BehaviourExtensions::SetActive(engine::Component& obj, bool state) {
    obj.Node().SetActive(state);
}

void BehaviourExtensions::SetParentActive(engine::Component& obj, bool state) {
    if (engine::SceneNode* parent = obj.Node().Parent()) {
        parent->SetActive(state);
    }
}

std::vector<engine::Vec3> BehaviourExtensions::Positions(
    const std::vector<engine::Ref<engine::SceneNode>>& nodes) {
    std::vector<engine::Vec3> positions;
    positions.reserve(nodes.size());
    for (const engine::Ref<engine::SceneNode>& node : nodes) {
        // Skipping shifts later points: with nodes A, a missing one and C, C lands at index 1, so
        // result indices need not match node indices.
        if (node) {
            positions.push_back(node->Position());
        }
    }
    return positions;
}

engine::Tween BehaviourExtensions::DoPath(engine::SceneNode& node,
                                          const std::vector<engine::Vec3>& path, float duration,
                                          std::function<void()> onStart,
                                          std::function<void()> onComplete,
                                          std::function<void(int)> onWaypointChanged, float delay,
                                          engine::PathType pathType) {
    engine::Tween tween = engine::Tweens::Path(node, path, duration, pathType,
                                               engine::PathMode::Full3D, PATH_RESOLUTION);
    tween.SetDelay(delay);
    // An empty callback is not registered, because calling an empty std::function throws.
    if (onStart) {
        tween.OnStart(std::move(onStart));
    }
    // Being speed-based, a 10-unit path with a `duration` of 2 takes 5 seconds.
    tween.SetSpeedBased(true).SetEase(engine::Ease::Linear).SetLookAhead(LOOK_AHEAD);
    if (onWaypointChanged) {
        tween.OnWaypointChange(std::move(onWaypointChanged));
    }
    if (onComplete) {
        tween.OnComplete(std::move(onComplete));
    }
    return tween;
}

}  // namespace game
