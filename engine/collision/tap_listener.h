// Implemented by components that react to being tapped (CollisionWorld::DispatchTap).
#pragma once

namespace engine {

class TapListener {
public:
    virtual ~TapListener() = default;
    // Called when a tap's ray hits a collider of this node before any other collider in the
    // tap's layer mask. It may destroy the node.
    virtual void OnTapped() = 0;
};

}  // namespace engine
