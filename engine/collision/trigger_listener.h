// Implemented by components that want to know when a trigger overlap starts on their node (or
// under it).
//
// Who hears a contact: every listener on the node of the collider concerned, then, going up the
// hierarchy to the root, the listeners of each ancestor that hear their children
// (HearsChildTriggers). Nearest node first; on one node, in component order. An ancestor of both
// colliders hears the contact from each side.
#pragma once

#include "engine/collision/trigger_contact.h"

namespace engine {

class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    // Called from CollisionWorld::DetectTriggers (after a fixed step) once when a collider of
    // this node (`contact.own`) starts to overlap `contact.other`, where at least one of the two
    // is a trigger. Both sides' listeners are told, each with its own collider first. The
    // colliders are valid for the duration of the call; keep a Ref<Collider> to hold on to one.
    // The handler filters by layer itself (other.Node().Layer()). Runs as the listener's work
    // (WorkOwner). It may destroy nodes, move colliders or disable them.
    virtual void OnTriggerEntered(const TriggerContact& contact) = 0;
    // True to be told of contacts of the colliders of descendant nodes too. Read when the
    // contact is reported.
    virtual bool HearsChildTriggers() const { return false; }
};

}  // namespace engine
