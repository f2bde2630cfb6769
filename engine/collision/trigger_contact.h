// One side of a trigger overlap that has just started, as a TriggerListener is told it.
#pragma once

namespace engine {

class Collider;

struct TriggerContact {
    // The listener's collider: one of its own node's, or of a descendant's for a listener that
    // hears its children (TriggerListener::HearsChildTriggers).
    Collider& own;
    // The collider it started to overlap, on another node.
    Collider& other;
};

}  // namespace engine
