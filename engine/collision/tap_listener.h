// Implemented by components that react to taps on 3D objects (CollisionWorld::DispatchTap).
//
// Who hears a tap: every listener on the hit collider's node, then, going up the hierarchy to
// the root, the listeners of each ancestor that hear their children (HearsChildTaps). Nearest
// node first; on one node, in component order. All of them hear it: a part can react to its own
// tap while the station above it reacts too.
#pragma once

#include "engine/collision/tap_hit.h"

namespace engine {

class TapListener {
public:
    virtual ~TapListener() = default;
    // Called when a tap's ray hits, before any other collider in the tap's layer mask, a
    // collider of this node (or of a descendant, when this listener hears its children). Runs as
    // the listener's work (WorkOwner), so tweens and subscriptions it starts belong to it. It may
    // destroy nodes; listeners destroyed or disabled by an earlier one are not called.
    virtual void OnTapped(const TapHit& hit) = 0;
    // True to be told of taps on the colliders of descendant nodes too. Read when the tap is
    // dispatched.
    virtual bool HearsChildTaps() const { return false; }
};

}  // namespace engine
