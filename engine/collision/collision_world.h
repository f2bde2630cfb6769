// The colliders that are active and enabled, the trigger overlaps between them, and ray casts
// against them. The engine owns one world and makes it current; colliders join the current world
// when they are enabled (tests make their own world).
//
// Frame: the frame loop calls DetectTriggers() after each fixed step (after the components'
// FixedUpdate). Raycast and DispatchTap may be called at any time, trigger callbacks included;
// the input step calls DispatchTap with the camera's screen-to-world ray of a tap.
//
// Triggers: a pair of colliders on different nodes, at least one of them a trigger, "enters" in the
// first DetectTriggers in which their shapes overlap (touching counts); it is reported once, to
// the TriggerListener components of both sides (each collider's node and the ancestors that hear
// their children, see TriggerListener), and then again only after the pair has stopped
// overlapping in some DetectTriggers. Two non-trigger colliders never report anything. A node
// with several colliders gets one report per overlapping pair. A collider that is disabled,
// deactivated or destroyed drops its pairs at once, with no report; if it comes back while still
// overlapping, that is a new enter. Reports of one DetectTriggers are made after every pair has
// been found, in an unspecified but repeatable order; a report whose colliders have left the world
// (or been destroyed) by an earlier callback of the same call is dropped.
//
// Broad phase: world bounding boxes kept in order of their lowest x (insertion sort, cheap since
// the order barely changes between steps) and swept along x. Only pairs with a trigger matter, so
// a trigger sweeps over everything ahead of it and any other collider only over the triggers
// ahead of it. Steady state allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/collision/raycast_hit.h"
#include "engine/collision/tap_touch.h"
#include "engine/collision/world_shape.h"
#include "engine/core/object.h"
#include "engine/math/bounds.h"
#include "engine/math/ray.h"

namespace engine {

class Collider;
class Component;

// Whether a ray cast can hit trigger colliders.
enum class TriggerHits : uint8_t { Include, Ignore };

class CollisionWorld {
public:
    // Layer masks: bit (1 << layer) selects a layer, for layers 0 to 31.
    static constexpr int ALL_LAYERS = ~0;

    CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;
    // Forgets every collider (they stay on their nodes, registered nowhere); stops being current.
    ~CollisionWorld();

    // The world colliders join when they are enabled, or null.
    static CollisionWorld* Current();
    void MakeCurrent();

    // Finds the overlaps of this fixed step and reports those that started (see above). A call
    // made from inside one of its own callbacks is refused with a warning.
    void DetectTriggers();

    // The nearest collider whose layer is in `layerMask` that `ray` enters within `maxDistance`
    // world units. The direction need not be unit length (a zero one hits nothing). Colliders the
    // ray starts inside are not hit, so a camera within a large trigger volume still reaches what
    // lies beyond it. Triggers are hit unless `triggers` is Ignore. Equal distances go to either
    // one. Returns false (and leaves `hit` alone) on no hit.
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                 TriggerHits triggers = TriggerHits::Include) const;

    // A tap along `ray` by `touch`: ray casts without a distance limit and tells the
    // TapListeners of the nearest hit collider (active and enabled ones: those of its node, then
    // those of its ancestors that hear their children, nearest first; see TapListener). Returns
    // whether something was hit, whether or not it had listeners.
    bool DispatchTap(const Ray& ray, const TapTouch& touch, int layerMask,
                     TriggerHits triggers = TriggerHits::Include);

    // Registered colliders, and pairs overlapping as of the last DetectTriggers (minus those that
    // have left since).
    size_t ColliderCount() const { return _entries.size(); }
    size_t OverlapCount() const { return _pairs.size(); }

    // Makes room for `colliders` colliders and `pairs` simultaneous overlaps up front.
    void Reserve(size_t colliders, size_t pairs);

private:
    friend class Collider;

    struct Entry {
        Collider* collider = nullptr;
        WorldShape shape;
        const void* node = nullptr;  // pairs on one node are skipped
        uint32_t key = 0;
    };
    // The broad phase's view of an entry, kept small so that the sweep runs through memory.
    struct SweepItem {
        Bounds bounds;
        uint32_t entry = 0;
        uint32_t trigger = 0;
    };
    // An overlapping pair, keyed by the colliders' registration keys (lower first).
    struct Pair {
        uint64_t key = 0;
        uint32_t a = 0;  // entries, valid only within the DetectTriggers that found the pair
        uint32_t b = 0;
    };
    struct Report {
        Ref<Collider> a;
        Ref<Collider> b;
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    static void WarnNoWorld();
    bool IsRegistered(const Collider* collider) const;

    void SortByLowestX();
    void FindOverlaps();
    // Tests two entries whose bounds overlap along x and records them if they overlap.
    void TestPair(const SweepItem& a, const SweepItem& b);
    // Tells the TriggerListeners of `self` (its node and the ancestors that hear their children)
    // about `other`. False once the pair is gone.
    bool TellTriggerListeners(const Ref<Collider>& self, const Ref<Collider>& other);

    std::vector<Entry> _entries;
    // One per entry, in order of their bounds' lowest x.
    std::vector<SweepItem> _sweep;
    // Positions in _sweep of the triggers, in the same order.
    std::vector<uint32_t> _triggerSweep;
    // Sorted by key.
    std::vector<Pair> _pairs;
    std::vector<Pair> _found;
    std::vector<Report> _reports;
    // Listener snapshots, used as a stack so that a callback may dispatch again.
    std::vector<Ref<Component>> _listeners;
    uint32_t _nextKey = 1;
    bool _detecting = false;
};

}  // namespace engine
