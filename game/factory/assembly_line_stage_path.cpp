#include "game/factory/assembly_line_stage_path.h"

namespace game {

const std::vector<engine::Vec3>& AssemblyLineStagePath::Path() {
    if (!_assemblyLinePath.empty()) {
        return _assemblyLinePath;
    }
    _assemblyLinePath.reserve(_waypoints.size());
    for (const engine::Ref<engine::SceneNode>& waypoint : _waypoints) {
        // A waypoint node that is gone leaves no point rather than a point at the origin.
        if (waypoint) {
            _assemblyLinePath.push_back(waypoint->Position());
        }
    }
    return _assemblyLinePath;
}

}  // namespace game
