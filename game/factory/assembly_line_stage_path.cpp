/*
 * Computes the positions on first use; waypoints moved later go unnoticed, while an empty result
 * is computed again.
 */
#include "game/factory/assembly_line_stage_path.h"

#include "game/util/behaviour_extensions.h"

namespace game {

const std::vector<engine::Vec3>& AssemblyLineStagePath::Path() {
    if (!_assemblyLinePath.empty()) {
        return _assemblyLinePath;
    }
    _assemblyLinePath = BehaviourExtensions::Positions(_waypoints);
    return _assemblyLinePath;
}

}  // namespace game
