// Base of the collider components: a shape in the node's local space that follows the node's
// world placement (position, rotation and lossy scale, taken from its local-to-world matrix), a
// trigger flag, and the node's layer (SceneNode::Layer, read at every query).
//
// A collider takes part in trigger detection and ray casts while it is active and enabled: it
// joins the current CollisionWorld in OnEnable and leaves it in OnDisable (so disabling,
// deactivating or destroying it drops it at once). With no current world it logs once and does
// nothing. Copies (instantiate, duplicate) keep the shape settings and join the current world when
// they are enabled.
#pragma once

#include <cstdint>

#include "engine/collision/world_shape.h"
#include "engine/core/unshared.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class CollisionWorld;

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider&) = default;
    // Leaves its world if no OnDisable did (a component torn down without its lifecycle).
    ~Collider() override;

    // Centre of the shape in the node's local space (local units).
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center) { _center = center; }
    // A trigger reports overlaps (TriggerListener) and is still hit by ray casts unless the cast
    // asks to ignore triggers.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger) { _isTrigger = isTrigger; }

    // The shape where the node is now (written in place: the broad phase fills one per collider
    // every step).
    virtual void ComputeWorldShape(WorldShape& shape) const = 0;

    // The world this collider is registered with, or null.
    CollisionWorld* World() const { return _link->world; }

protected:
    // The shared authored fields; the concrete colliders call this from their VisitFields.
    template <class V>
    void VisitColliderFields(V& v) {
        v("center", _center);
        v("isTrigger", _isTrigger);
    }

    // Checks authored values once; a collider with a bad value explains itself in the log.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The problem with the shape's settings for the log, or an empty string.
    virtual const char* CheckSettings() const { return ""; }

    // The node's placement for the shape: the collider's centre in the world, the node's unit
    // world axes, and the length of each axis (the lossy scale, always positive).
    void WorldPlacement(Vec3& center, Vec3 (&axes)[3], Vec3& scale) const;
    // The collider's centre in the world and the largest axis length of the node's lossy scale.
    void WorldCenterAndLargestScale(Vec3& center, float& largestScale) const;

private:
    friend class CollisionWorld;

    // Registration in a world.
    struct Link {
        CollisionWorld* world = nullptr;
        int index = -1;
        uint32_t key = 0;  // names the collider in the world's pairs
    };

    Vec3 _center{0.0f};
    bool _isTrigger = false;
    // A copy is not registered anywhere.
    Unshared<Link> _link;
};

}  // namespace engine
