/*
 * Measures movement between successive calls; the stored position is replaced even after a jump,
 * so only that step is rejected.
 */
#include "game/delivery/frame_travel.h"

#include <glm/geometric.hpp>

namespace game {

bool FrameTravel::Step(engine::Vec3 position, float teleportDistance, engine::Vec3& travel) {
    travel = position - _lastPosition;
    const bool rolled = _hasLastPosition && glm::length(travel) <= teleportDistance;
    _lastPosition = position;
    _hasLastPosition = true;
    return rolled;
}

}  // namespace game
