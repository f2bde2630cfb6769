// How far a node moved since the previous frame, for the components that animate a vehicle by
// its own travel (rolling wheels, a leaning body). The first frame after a reset, and a jump longer
// than the teleport distance (a vehicle placed at its spawn point), report no travel.
#pragma once

#include "engine/math/types.h"

namespace game {

class FrameTravel {
public:
    // Forgets the last position: the next Step starts afresh.
    void Reset() { _hasLastPosition = false; }
    // Takes the node's world position this frame; true with `travel` set when it rolled there.
    bool Step(engine::Vec3 position, float teleportDistance, engine::Vec3& travel);

private:
    engine::Vec3 _lastPosition{0.0f};
    bool _hasLastPosition = false;
};

}  // namespace game
