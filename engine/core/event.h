// A multicast delegate: callbacks subscribe and unsubscribe; raising calls each one in the order
// they subscribed. Raising an event with no subscribers does nothing. Subscribing or
// unsubscribing while the event is being raised takes effect for the next raise (a callback
// unsubscribed during a raise is not called later in that raise).
//
// A callback may destroy the object that holds the event (a button's click handler destroying
// the button at once): the raise then stops without touching the event again.
//
// A subscription may name an owner object: once the owner is destroyed the callback is dropped
// without being called, so no callback runs on a destroyed object even if its owner forgot to
// unsubscribe. Copying an event yields an event with no subscribers: a duplicated object does
// not inherit the listeners of the original.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"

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

    SubscriptionId Subscribe(Callback callback) { return Add(std::move(callback), {}, false); }

    // The callback is dropped once `owner` is destroyed.
    SubscriptionId Subscribe(const Object& owner, Callback callback) {
        return Add(std::move(callback), owner.Id(), true);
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
