// A multicast delegate: callbacks subscribe and unsubscribe; raising calls each one in the order
// they subscribed. Raising an event with no subscribers does nothing. Subscribing or
// unsubscribing while the event is being raised takes effect for the next raise (a callback
// unsubscribed during a raise is not called later in that raise).
//
// A callback may destroy the object that holds the event (a button's click handler destroying
// the button at once): the raise then stops without touching the event again.
//
// Every subscription made while the engine runs a component's code belongs to that component by
// default (engine/core/work_owner.h): `Subscribe(callback)` takes the current work owner, if there
// is one. Once the owner is destroyed the callback is dropped without being called, so no callback
// runs on a destroyed object even if its owner forgot to unsubscribe. `Subscribe(owner, callback)`
// names the owner; `SubscribeUnowned` makes a subscription that outlives whoever made it. A
// callback runs with its owner as the current work owner, so the work it starts belongs to the
// subscriber, not to whoever raised the event.
//
// Copying an event yields an event with no subscribers: a duplicated object does not inherit the
// listeners of the original.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/work_owner.h"

namespace engine {

using SubscriptionId = uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    ~Event() { *_alive = false; }

    // Owned by the current work owner when there is one, otherwise unowned.
    SubscriptionId Subscribe(Callback callback) {
        const ObjectId owner = WorkOwner::Current();
        return Add(std::move(callback), owner, owner.index != 0);
    }

    // The callback is dropped once `owner` is destroyed.
    SubscriptionId Subscribe(const Object& owner, Callback callback) {
        return Add(std::move(callback), owner.Id(), true);
    }

    // Stays until unsubscribed or the event goes, whoever made it and whenever.
    SubscriptionId SubscribeUnowned(Callback callback) {
        return Add(std::move(callback), {}, false);
    }

    void Unsubscribe(SubscriptionId id) {
        for (Entry& entry : _entries) {
            if (entry.id == id) {
                entry.removed = true;
            }
        }
        if (_raiseDepth == 0) {
            Compact();
        }
    }

    bool HasSubscribers() const {
        for (const Entry& entry : _entries) {
            if (IsLive(entry)) {
                return true;
            }
        }
        return false;
    }

    void Raise(Args... args) {
        // Shared with this raise so that it can tell when a callback destroyed the event.
        const std::shared_ptr<bool> alive = _alive;
        ++_raiseDepth;
        // Only the subscribers present when the raise began are called.
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            if (IsLive(_entries[i])) {
                // Copy: the callback may unsubscribe itself and the list may grow.
                Callback callback = _entries[i].callback;
                const WorkOwner::Scope scope(_entries[i].owned ? _entries[i].owner
                                                               : WorkOwner::Current());
                callback(args...);
                if (!*alive) {
                    return;
                }
            }
        }
        if (--_raiseDepth == 0) {
            Compact();
        }
    }

    // Expires (or reads false) once this event is destroyed, so that a subscriber that may outlive
    // the event can tell whether it may still unsubscribe.
    std::weak_ptr<const bool> Lifetime() const { return _alive; }

    void Clear() {
        for (Entry& entry : _entries) {
            entry.removed = true;
        }
        if (_raiseDepth == 0) {
            Compact();
        }
    }

private:
    struct Entry {
        SubscriptionId id;
        Callback callback;
        ObjectId owner;
        bool owned;
        bool removed = false;
    };

    SubscriptionId Add(Callback callback, ObjectId owner, bool owned) {
        const SubscriptionId id = ++_lastId;
        _entries.push_back(Entry{id, std::move(callback), owner, owned});
        return id;
    }

    static bool IsLive(const Entry& entry) {
        return !entry.removed && (!entry.owned || Object::Resolve(entry.owner) != nullptr);
    }

    void Compact() {
        std::erase_if(_entries, [](const Entry& entry) { return !IsLive(entry); });
    }

    std::vector<Entry> _entries;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    SubscriptionId _lastId = 0;
    int _raiseDepth = 0;
};

}  // namespace engine
