// Timed routines: C++ coroutines that read as the flow they describe.
//
//     Routine Blink(SceneNode& node) {
//         node.SetActive(false);
//         co_await WaitSeconds{0.5f};
//         node.SetActive(true);
//         co_await NextFrame{};
//     }
//     RoutineHandle handle = component.StartRoutine(Blink(node));
//
// A routine only runs when started on a component (Component::StartRoutine), which owns it: it
// runs at once up to its first wait, then resumes in the frame loop's routine step, with its
// component as the current work owner (engine/core/work_owner.h), so the tweens, subscriptions
// and routines it starts belong to that component too. It stops when the component is disabled,
// deactivated or destroyed.
//
// What a routine can wait for:
//   co_await WaitSeconds{s}          s seconds of scaled time: resumes in the first frame whose
//                                    time is at or after the end, never in the frame the wait
//                                    began (not even for 0 s).
//   co_await WaitSecondsRealtime{s}  the same in unscaled time (runs on at a time scale of 0).
//   co_await NextFrame{}             resumes in the next frame.
//   co_await Child(...)              another routine, run on the same component: it runs at once
//                                    up to its first wait, and the caller resumes as soon as it
//                                    ends, within the same step (at once when the child ends
//                                    without waiting). Stopping the caller, or disabling or
//                                    destroying the component, stops the child with it.
//   co_await WaitUntil{predicate}    a condition, checked at the co_await: when it already holds
//                                    the routine goes on at once. Otherwise it is checked in each
//                                    routine step from then on (also later in the frame the wait
//                                    began) and the routine resumes in the first step in which it
//                                    holds.
//   co_await NextRaise(event)        the next raise of an Event<Args...> after the co_await. The
//                                    co_await yields copies of the raised arguments: nothing, the
//                                    one value, or a std::tuple of several. A second raise before
//                                    the routine resumes changes nothing (it got the first). The
//                                    routine resumes in the first routine step after the raise.
//                                    Its subscription is dropped when the wait ends or the routine
//                                    stops. An event destroyed before it was raised can never
//                                    end the wait: the routine is stopped then (with the routine
//                                    that awaits it as a child, if any), in the next routine step.
//   co_await WaitForTween{tween}     engine/tween/tween_wait.h: until the tween has completed or
//                                    is gone (killed, or its target destroyed).
// Conditions are polled: a routine waiting on one costs one check per frame and allocates
// nothing while it waits (the predicate's std::function is made at the co_await).
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/unshared.h"
#include "engine/scene/routine_frames.h"

namespace engine {

class RoutineScheduler;

struct WaitSeconds {
    float seconds = 0.0f;
};
struct WaitSecondsRealtime {
    float seconds = 0.0f;
};
struct NextFrame {};

// A routine's place in its scheduler: a slot index and the slot's generation at the time.
struct RoutineSlot {
    uint32_t index = 0;  // 0 is never a routine
    uint32_t generation = 0;

    friend bool operator==(RoutineSlot, RoutineSlot) = default;
};

// Base of the waits that poll a condition in each routine step (WaitUntil, NextRaise,
// WaitForTween). A derived wait lives in the routine's frame for as long as the routine waits on
// it, so it can hold state (a subscription) that goes when the wait ends or the routine stops.
class RoutineCondition {
public:
    RoutineCondition(const RoutineCondition&) = delete;
    RoutineCondition& operator=(const RoutineCondition&) = delete;

    // True once the routine may go on. Called at the co_await and in each routine step after.
    virtual bool IsMet() = 0;
    // True when the wait can never end (what it waits on is gone): the routine is stopped.
    virtual bool IsAbandoned() const { return false; }

    // Read through Routine's ConditionWait at the co_await. A condition met then lets the routine
    // go on at once; a derived wait may say otherwise, and yield a value when it resumes.
    bool await_ready() { return IsMet(); }
    void await_resume() const {}

protected:
    RoutineCondition() = default;
    ~RoutineCondition() = default;
};

// What a suspended routine waits for; read by the scheduler.
struct RoutineWait {
    enum class Kind { None, Seconds, RealSeconds, Frame, Child, Condition };
    Kind kind = Kind::None;
    double until = 0.0;                     // time at which a seconds wait ends
    uint64_t afterFrame = 0;                // the frame in which the wait began
    RoutineSlot child{};                    // Kind::Child: the routine waited for
    RoutineCondition* condition = nullptr;  // Kind::Condition: lives in the routine's frame
};

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    // Runs a child routine from a co_await in its caller. It owns nothing: the child goes to the
    // scheduler in await_suspend, which always follows for a child there is.
    struct ChildWait {
        promise_type& caller;
        Handle child;

        bool await_ready() const { return !child; }
        bool await_suspend(Handle) { return caller.StartChild(child); }
        void await_resume() const {}
    };

    // What a co_await on a condition suspends on. It names the condition rather than holding it,
    // because compilers may copy an awaiter into the frame; the condition itself stays where the
    // co_await made it (a temporary of the co_await's full expression, kept in the frame).
    template <class Condition>
    struct ConditionWait {
        Condition& condition;

        bool await_ready() { return condition.await_ready(); }
        void await_suspend(Handle routine) { routine.promise().WaitOn(condition); }
        decltype(auto) await_resume() { return condition.await_resume(); }
    };

    struct promise_type {
        RoutineWait wait;
        // Set by the scheduler before each resume so that waits know "now".
        double now = 0.0;
        double realNow = 0.0;
        uint64_t frame = 0;
        // Set by the scheduler when the routine starts: where its child routines run.
        RoutineScheduler* scheduler = nullptr;
        RoutineSlot slot;

        // Frames are recycled (routine_frames.h).
        static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFrames::Release(frame, size);
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // The game throws nothing; an escaping exception is a programming error.
        void unhandled_exception() { std::terminate(); }

        coro::suspend_always await_transform(WaitSeconds w) {
            wait = {
                .kind = RoutineWait::Kind::Seconds, .until = now + w.seconds, .afterFrame = frame};
            return {};
        }
        coro::suspend_always await_transform(WaitSecondsRealtime w) {
            wait = {.kind = RoutineWait::Kind::RealSeconds,
                    .until = realNow + w.seconds,
                    .afterFrame = frame};
            return {};
        }
        coro::suspend_always await_transform(NextFrame) {
            wait = {.kind = RoutineWait::Kind::Frame, .afterFrame = frame};
            return {};
        }
        ChildWait await_transform(Routine child) { return ChildWait{*this, child.Take()}; }
        template <class Condition>
        requires std::derived_from<std::remove_cvref_t<Condition>, RoutineCondition>
            ConditionWait<std::remove_reference_t<Condition>> await_transform(
                Condition&& condition) {
            return {condition};
        }

        void WaitOn(RoutineCondition& condition) {
            wait = {.kind = RoutineWait::Kind::Condition, .condition = &condition};
        }
        // Starts `child` on this routine's scheduler and owner; true when the caller must
        // suspend (the child still runs, or the caller was stopped meanwhile).
        bool StartChild(Handle child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    bool IsValid() const { return static_cast<bool>(_handle); }
    // Hands the coroutine over to the scheduler.
    Handle Take() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Release() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }

    Handle _handle;
};

// Names a started routine and the component that owns it. Copies are empty and moves hand the
// routine over, so a component copied by instantiate or duplicate starts with empty handles and
// can never stop or report on the original's routines. Whether the routine still runs is the
// scheduler's to say (Component::IsRunning): a handle stays filled after its routine ends.
class RoutineHandle {
public:
    RoutineHandle() = default;

    // Names no routine: never started, ended at its start, cleared, stopped through it, or copied.
    bool IsEmpty() const { return _target->slot.index == 0; }
    void Clear() { _target = Target{}; }
    // The component the routine belongs to; empty for an empty handle.
    ObjectId Owner() const { return _target->owner; }

private:
    friend class RoutineScheduler;

    struct Target {
        RoutineSlot slot;
        ObjectId owner;
    };

    RoutineHandle(RoutineSlot slot, ObjectId owner) : _target(Target{slot, owner}) {}
    RoutineSlot Slot() const { return _target->slot; }

    Unshared<Target> _target;
};

// Waits until `predicate` holds (see the header comment for when it is checked).
class WaitUntil final : public RoutineCondition {
public:
    explicit WaitUntil(std::function<bool()> predicate) : _predicate(std::move(predicate)) {}

    bool IsMet() override { return _predicate(); }

private:
    std::function<bool()> _predicate;
};

// Waits for the next raise of an event and yields its arguments (see the header comment).
template <class... Args>
class NextRaise final : public RoutineCondition {
public:
    using Raised = std::tuple<std::decay_t<Args>...>;

    explicit NextRaise(Event<Args...>& event) : _event(&event), _lifetime(event.Lifetime()) {
        // Unowned: this wait goes with the routine's frame and unsubscribes itself then.
        _subscription = event.SubscribeUnowned([this](Args... args) { Catch(args...); });
    }
    ~NextRaise() { Unsubscribe(); }

    bool IsMet() override { return _raised.has_value(); }
    bool IsAbandoned() const override { return !_raised && !EventAlive(); }

    // Always waits: only a raise after the co_await counts.
    bool await_ready() const { return false; }
    auto await_resume() {
        if constexpr (sizeof...(Args) == 0) {
            return;
        } else if constexpr (sizeof...(Args) == 1) {
            return std::get<0>(std::move(*_raised));
        } else {
            return std::move(*_raised);
        }
    }

private:
    void Catch(const Args&... args) {
        if (!_raised) {
            _raised.emplace(args...);
            Unsubscribe();
        }
    }
    bool EventAlive() const {
        const std::shared_ptr<const bool> alive = _lifetime.lock();
        return alive && *alive;
    }
    void Unsubscribe() {
        if (_subscription != 0 && EventAlive()) {
            _event->Unsubscribe(_subscription);
        }
        _subscription = 0;
    }

    Event<Args...>* _event;
    std::weak_ptr<const bool> _lifetime;
    SubscriptionId _subscription = 0;
    std::optional<Raised> _raised;
};

}  // namespace engine
