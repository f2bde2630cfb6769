// Implemented by components that want to know when a trigger overlap starts on their node.
#pragma once

namespace engine {

class Collider;

class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    // Called from CollisionWorld::DetectTriggers (after a fixed step) once when a collider of
    // this node starts to overlap `other`, where at least one of the two is a trigger. Both nodes'
    // listeners are told, each with the other's collider. `other` is valid for the duration of
    // the call; keep a Ref<Collider> to hold on to it. The handler filters by layer itself
    // (other.Node().Layer()). It may destroy nodes, move colliders or disable them.
    virtual void OnTriggerEntered(Collider& other) = 0;
};

}  // namespace engine
