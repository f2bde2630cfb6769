// One stretch of the assembly line: its waypoint nodes and, once asked for, their world positions.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/math/types.h"
#include "engine/scene/scene_node.h"

namespace game {

struct AssemblyLineStagePath {
    std::vector<engine::Ref<engine::SceneNode>> _waypoints;
    std::vector<engine::Vec3> _assemblyLinePath;

    template <class V>
    void VisitFields(V& v) {
        v("_waypoints", _waypoints);
    }

    // The cached positions, or the nodes' world positions now (cached in this record).
    const std::vector<engine::Vec3>& Path();
};

}  // namespace game
