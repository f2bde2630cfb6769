// Timed routines: C++ coroutines that wait in seconds or for one frame.
//
//     Routine Blink(SceneNode& node) {
//         node.SetActive(false);
//         co_await WaitSeconds{0.5f};
//         node.SetActive(true);
//         co_await NextFrame{};
//     }
//     RoutineHandle handle = component.StartRoutine(Blink(node));
//
// A routine only runs when started on a component (Component::StartRoutine): it runs at once up
// to its first wait, then resumes in the frame loop's routine step. A wait of N seconds (scaled
// time) resumes in the first frame whose time is at or after its end, and never in the frame it
// began; a one-frame wait resumes in the next frame. `WaitSecondsRealtime` uses unscaled time.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/coroutine.h"

namespace engine {

struct WaitSeconds {
    float seconds = 0.0f;
};
struct WaitSecondsRealtime {
    float seconds = 0.0f;
};
struct NextFrame {};

// What a suspended routine waits for; read by the scheduler.
struct RoutineWait {
    enum class Kind { None, Seconds, RealSeconds, Frame };
    Kind kind = Kind::None;
    double until = 0.0;       // time at which a seconds wait ends
    uint64_t afterFrame = 0;  // the frame in which the wait began
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        // Set by the scheduler before each resume so that waits know "now".
        double now = 0.0;
        double realNow = 0.0;
        uint64_t frame = 0;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // The game throws nothing; an escaping exception is a programming error.
        void unhandled_exception() { std::terminate(); }

        coro::suspend_always await_transform(WaitSeconds w) {
            wait = {RoutineWait::Kind::Seconds, now + w.seconds, frame};
            return {};
        }
        coro::suspend_always await_transform(WaitSecondsRealtime w) {
            wait = {RoutineWait::Kind::RealSeconds, realNow + w.seconds, frame};
            return {};
        }
        coro::suspend_always await_transform(NextFrame) {
            wait = {RoutineWait::Kind::Frame, 0.0, frame};
            return {};
        }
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
    coro::coroutine_handle<promise_type> Take() { return std::exchange(_handle, {}); }

private:
    explicit Routine(coro::coroutine_handle<promise_type> handle) : _handle(handle) {}
    void Release() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }

    coro::coroutine_handle<promise_type> _handle;
};

// Names a started routine. Empty once the routine has ended or been stopped.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsEmpty() const { return index == 0; }
    void Clear() { *this = {}; }
};

}  // namespace engine
