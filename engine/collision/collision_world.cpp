// Collider registry, trigger overlap tracking and ray casts.
#include "engine/collision/collision_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/collision/collider.h"
#include "engine/collision/tap_listener.h"
#include "engine/collision/trigger_listener.h"
#include "engine/core/log.h"
#include "engine/core/work_owner.h"
#include "engine/scene/scene_node.h"

namespace engine {
namespace {

CollisionWorld* current = nullptr;
bool warnedNoWorld = false;

uint64_t PairKey(uint32_t a, uint32_t b) {
    const uint64_t low = a < b ? a : b;
    const uint64_t high = a < b ? b : a;
    return (low << 32) | high;
}

bool InMask(int layer, int layerMask) {
    if (layer < 0 || layer > 31) {
        return false;
    }
    return ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0;
}

// Snapshots onto `stack` the listeners of a collider on `node`: the node's components that
// implement `Listener`, then those of each ancestor for which `hearsChildren` says yes, nearest
// first. Callbacks may then add, remove or destroy components without disturbing the walk.
// Returns where the snapshot starts.
template <class Listener>
size_t PushListenerChain(const SceneNode& node, bool (Listener::*hearsChildren)() const,
                         std::vector<Ref<Component>>& stack) {
    const size_t base = stack.size();
    for (const SceneNode* at = &node; at != nullptr; at = at->Parent()) {
        for (size_t i = 0; i < at->ComponentCount(); ++i) {
            Component& component = at->ComponentAt(i);
            const auto* listener = dynamic_cast<const Listener*>(&component);
            if (listener != nullptr && (at == &node || (listener->*hearsChildren)())) {
                stack.emplace_back(component);
            }
        }
    }
    return base;
}

// The snapshot entry as a listener to call now, or null when it has been destroyed or is not
// active and enabled any more.
template <class Listener>
Listener* Callable(const Ref<Component>& entry) {
    Component* component = entry.Get();
    if (component == nullptr || !component->IsActiveAndEnabled()) {
        return nullptr;
    }
    return dynamic_cast<Listener*>(component);
}

}  // namespace

CollisionWorld::CollisionWorld() {
    // Room for the overlaps of a busy scene, so that a step with more of them than any before
    // seldom allocates.
    constexpr size_t OVERLAPS = 64;
    _pairs.reserve(OVERLAPS);
    _found.reserve(OVERLAPS);
    _reports.reserve(OVERLAPS);
}

CollisionWorld::~CollisionWorld() {
    for (Entry& entry : _entries) {
        entry.collider->_link = Collider::Link{};
    }
    if (current == this) {
        current = nullptr;
    }
}

CollisionWorld* CollisionWorld::Current() {
    return current;
}

void CollisionWorld::MakeCurrent() {
    current = this;
}

void CollisionWorld::WarnNoWorld() {
    if (!warnedNoWorld) {
        warnedNoWorld = true;
        Log::Warning(
            "Collider: no collision world is current; colliders take no part in triggers or ray "
            "casts");
    }
}

void CollisionWorld::Reserve(size_t colliders, size_t pairs) {
    _entries.reserve(colliders);
    _sweep.reserve(colliders);
    _triggerSweep.reserve(colliders);
    _pairs.reserve(pairs);
    _found.reserve(pairs);
    _reports.reserve(pairs);
}

bool CollisionWorld::IsRegistered(const Collider* collider) const {
    return collider != nullptr && collider->_link->world == this;
}

void CollisionWorld::Register(Collider& collider) {
    if (collider._link->world == this) {
        return;
    }
    if (collider._link->world != nullptr) {
        collider._link->world->Unregister(collider);
    }
    collider._link->world = this;
    collider._link->index = static_cast<int>(_entries.size());
    // Keys are never reused within a world, so a pair can never name a newcomer. (Wrapping
    // would take four billion enables.)
    collider._link->key = _nextKey++;
    Entry entry;
    entry.collider = &collider;
    entry.key = collider._link->key;
    _entries.push_back(entry);
    // Bounds and order are brought up to date by the next DetectTriggers.
    SweepItem item;
    item.entry = static_cast<uint32_t>(collider._link->index);
    _sweep.push_back(item);
}

void CollisionWorld::Unregister(Collider& collider) {
    if (collider._link->world != this) {
        return;
    }
    const auto index = static_cast<uint32_t>(collider._link->index);
    const auto last = static_cast<uint32_t>(_entries.size() - 1);
    // Swap-remove from the entries; the sweep list follows the moved entry.
    auto entryIs = [](uint32_t wanted) {
        return [wanted](const SweepItem& item) { return item.entry == wanted; };
    };
    _sweep.erase(std::find_if(_sweep.begin(), _sweep.end(), entryIs(index)));
    if (index != last) {
        _entries[index] = _entries[last];
        _entries[index].collider->_link->index = static_cast<int>(index);
        std::find_if(_sweep.begin(), _sweep.end(), entryIs(last))->entry = index;
    }
    _entries.pop_back();
    const uint64_t slot = collider._link->key;
    collider._link = Collider::Link{};

    // Its overlaps end silently.
    std::erase_if(_pairs, [slot](const Pair& pair) {
        return (pair.key >> 32) == slot || (pair.key & 0xffffffffu) == slot;
    });
}

void CollisionWorld::SortByLowestX() {
    // Insertion sort: the order from the previous step is nearly right.
    for (size_t i = 1; i < _sweep.size(); ++i) {
        const SweepItem moving = _sweep[i];
        size_t j = i;
        while (j > 0 && _sweep[j - 1].bounds.min.x > moving.bounds.min.x) {
            _sweep[j] = _sweep[j - 1];
            --j;
        }
        _sweep[j] = moving;
    }
}

void CollisionWorld::FindOverlaps() {
    for (SweepItem& item : _sweep) {
        Entry& entry = _entries[item.entry];
        entry.collider->ComputeWorldShape(entry.shape);
        entry.node = &entry.collider->Node();
        item.bounds = ShapeBounds(entry.shape);
        item.trigger = entry.collider->IsTrigger() ? 1u : 0u;
    }
    SortByLowestX();

    _triggerSweep.clear();
    for (size_t i = 0; i < _sweep.size(); ++i) {
        if (_sweep[i].trigger != 0u) {
            _triggerSweep.push_back(static_cast<uint32_t>(i));
        }
    }

    // Each pair is tested once, from whichever of the two comes first in x order.
    _found.clear();
    const size_t count = _sweep.size();
    size_t triggersAhead = 0;  // first trigger after position i
    for (size_t i = 0; i < count; ++i) {
        const SweepItem& a = _sweep[i];
        while (triggersAhead < _triggerSweep.size() && _triggerSweep[triggersAhead] <= i) {
            ++triggersAhead;
        }
        if (a.trigger != 0u) {
            for (size_t j = i + 1; j < count && _sweep[j].bounds.min.x <= a.bounds.max.x; ++j) {
                TestPair(a, _sweep[j]);
            }
        } else {
            for (size_t k = triggersAhead; k < _triggerSweep.size(); ++k) {
                const SweepItem& b = _sweep[_triggerSweep[k]];
                if (b.bounds.min.x > a.bounds.max.x) {
                    break;  // neither this one nor any later one reaches a along x
                }
                TestPair(a, b);
            }
        }
    }
    std::sort(_found.begin(), _found.end(),
              [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

void CollisionWorld::TestPair(const SweepItem& a, const SweepItem& b) {
    if (b.bounds.min.y > a.bounds.max.y || a.bounds.min.y > b.bounds.max.y ||
        b.bounds.min.z > a.bounds.max.z || a.bounds.min.z > b.bounds.max.z) {
        return;
    }
    const Entry& ea = _entries[a.entry];
    const Entry& eb = _entries[b.entry];
    if (ea.node == eb.node || !ShapesOverlap(ea.shape, eb.shape)) {
        return;
    }
    const bool aFirst = ea.key < eb.key;
    _found.push_back(
        {PairKey(ea.key, eb.key), aFirst ? a.entry : b.entry, aFirst ? b.entry : a.entry});
}

void CollisionWorld::DetectTriggers() {
    if (_detecting) {
        Log::Warning(
            "CollisionWorld::DetectTriggers: called from inside a trigger callback; ignored");
        return;
    }
    _detecting = true;
    FindOverlaps();

    // Pairs found now but not last step have entered; both lists are sorted by key.
    _reports.clear();
    size_t old = 0;
    for (const Pair& pair : _found) {
        while (old < _pairs.size() && _pairs[old].key < pair.key) {
            ++old;
        }
        if (old < _pairs.size() && _pairs[old].key == pair.key) {
            continue;
        }
        _reports.push_back(
            {Ref<Collider>(_entries[pair.a].collider), Ref<Collider>(_entries[pair.b].collider)});
    }
    _pairs.swap(_found);

    // Callbacks last: they may disable, destroy, add or move colliders, which changes the
    // entries and the pairs but not the reports.
    for (size_t i = 0; i < _reports.size(); ++i) {
        const Report& report = _reports[i];
        if (!IsRegistered(report.a.Get()) || !IsRegistered(report.b.Get())) {
            continue;
        }
        if (TellTriggerListeners(report.a, report.b)) {
            TellTriggerListeners(report.b, report.a);
        }
    }
    _reports.clear();
    _detecting = false;
}

bool CollisionWorld::TellTriggerListeners(const Ref<Collider>& self, const Ref<Collider>& other) {
    const size_t base =
        PushListenerChain(self->Node(), &TriggerListener::HearsChildTriggers, _listeners);
    const size_t end = _listeners.size();
    bool pairAlive = true;
    for (size_t i = base; i < end; ++i) {
        // A callback that disabled or destroyed either collider ends the report.
        if (!IsRegistered(self.Get()) || !IsRegistered(other.Get())) {
            pairAlive = false;
            break;
        }
        if (auto* listener = Callable<TriggerListener>(_listeners[i])) {
            const WorkOwner::Scope owner(*_listeners[i].Get());
            listener->OnTriggerEntered(TriggerContact{*self.Get(), *other.Get()});
        }
    }
    _listeners.resize(base);
    return pairAlive && IsRegistered(self.Get()) && IsRegistered(other.Get());
}

bool CollisionWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                             TriggerHits triggers) const {
    const float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !(maxDistance >= 0.0f)) {
        return false;
    }
    const Ray unit{ray.origin, ray.direction / length};
    float nearest = maxDistance;
    const Collider* best = nullptr;
    Vec3 bestNormal{0.0f};
    for (const Entry& entry : _entries) {
        const Collider& collider = *entry.collider;
        if (triggers == TriggerHits::Ignore && collider.IsTrigger()) {
            continue;
        }
        if (!InMask(collider.Node().Layer(), layerMask)) {
            continue;
        }
        float distance = 0.0f;
        Vec3 normal;
        // The shape where the node is now: it may have moved since the last fixed step.
        WorldShape shape;
        collider.ComputeWorldShape(shape);
        if (RaycastShape(shape, unit, nearest, distance, normal) &&
            (best == nullptr || distance < nearest)) {
            nearest = distance;
            best = &collider;
            bestNormal = normal;
        }
    }
    if (best == nullptr) {
        return false;
    }
    hit.collider = const_cast<Collider*>(best);
    hit.node = &best->Node();
    hit.distance = nearest;
    hit.point = unit.PointAt(nearest);
    hit.normal = bestNormal;
    return true;
}

bool CollisionWorld::DispatchTap(const Ray& ray, const TapTouch& touch, int layerMask,
                                 TriggerHits triggers) {
    RaycastHit rayHit;
    if (!Raycast(ray, std::numeric_limits<float>::infinity(), layerMask, rayHit, triggers)) {
        return false;
    }
    const TapHit hit{rayHit.collider, rayHit.point, rayHit.normal, touch};
    const size_t base = PushListenerChain(*rayHit.node, &TapListener::HearsChildTaps, _listeners);
    const size_t end = _listeners.size();
    for (size_t i = base; i < end; ++i) {
        if (auto* listener = Callable<TapListener>(_listeners[i])) {
            const WorkOwner::Scope owner(*_listeners[i].Get());
            listener->OnTapped(hit);
        }
    }
    _listeners.resize(base);
    return true;
}

}  // namespace engine
