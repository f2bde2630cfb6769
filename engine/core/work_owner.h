// Who owns work started right now. The engine names the component it is calling (a lifecycle
// call, a resumed routine, a tween or event callback, a tap, trigger or click handler) as the
// current work owner for the length of that call. Work started meanwhile (tweens, delayed calls,
// event subscriptions, routines) belongs to that owner by default: it dies with it, without
// callbacks. Outside any such call (tests, set-up code) there is no owner and work is unowned
// unless the caller names one.
//
// Scopes nest: an inner scope names its owner until it ends, then the outer one is current again.
#pragma once

#include "engine/core/object.h"

namespace engine {

class WorkOwner {
public:
    WorkOwner() = delete;

    // The owner of work started now; an empty id when there is none.
    static ObjectId Current() { return _current; }

    class Scope {
    public:
        explicit Scope(ObjectId owner) : _previous(_current) { _current = owner; }
        explicit Scope(const Object& owner) : Scope(owner.Id()) {}
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() { _current = _previous; }

    private:
        ObjectId _previous;
    };

private:
    static inline ObjectId _current{};
};

}  // namespace engine
