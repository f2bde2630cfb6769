// Helpers on components: showing or hiding a component's object or its parent, the positions of
// a path's waypoint nodes, and the speed-based waypoint walk that every path movement of the game
// goes through.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/types.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_options.h"

namespace engine {
class Component;
class SceneNode;
}  // namespace engine

namespace game {

class BehaviourExtensions {
public:
    BehaviourExtensions() = delete;

    static constexpr int PATH_RESOLUTION = 10;
    // How far ahead a walking object looks, as a fraction of the whole path.
    static constexpr float LOOK_AHEAD = 0.01f;

    // Sets the active flag of obj's own object.
    static void SetActive(engine::Component& obj, bool state);
    // Sets the active flag of the parent of obj's object (and so shows or hides obj with it).
    // An object without a parent is left as it is.
    static void SetParentActive(engine::Component& obj, bool state);

    // The world positions of the path nodes that are still there, in order: a node that is gone
    // leaves no point rather than a point at the origin.
    static std::vector<engine::Vec3> Positions(
        const std::vector<engine::Ref<engine::SceneNode>>& nodes);

    // Walks `node` from where it stands when the walk begins through `path`, at `duration` world
    // units per second (the name is historical: it is a speed), facing along the path, with
    // linear easing, after `delay` seconds. onStart runs when the walk begins, onWaypointChanged
    // with each waypoint index reached (0 is the starting point), onComplete on arrival.
    static engine::Tween DoPath(engine::SceneNode& node, const std::vector<engine::Vec3>& path,
                                float duration, std::function<void()> onStart = {},
                                std::function<void()> onComplete = {},
                                std::function<void(int)> onWaypointChanged = {}, float delay = 0.0f,
                                engine::PathType pathType = engine::PathType::Linear);
};

}  // namespace game
