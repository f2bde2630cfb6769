// Runs the timed routines of one scene. Owned by the scene; components start and stop routines
// through it. A routine's frame is freed when it ends or is stopped; a routine that stops itself
// (or its owner) while running is freed when it next suspends.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/routine.h"

namespace engine {

class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : _time(time) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine up to its first wait. Empty handle when it ended there already.
    RoutineHandle Start(ObjectId owner, Routine routine);
    void Stop(RoutineHandle& handle);
    void StopAllOf(ObjectId owner);
    bool IsRunning(RoutineHandle handle) const;
    // Resumes every routine whose wait has ended. Routines started during this call first run
    // when they are started and are not resumed again in the same call.
    void Resume();
    size_t RunningCount() const;

private:
    using Handle = coro::coroutine_handle<Routine::promise_type>;
    struct Entry {
        Handle coroutine;
        ObjectId owner;
        uint32_t generation = 1;
        bool stopped = false;
        bool running = false;
    };

    bool IsDue(const Entry& entry) const;
    // Resumes one routine; frees it if it ended or was stopped meanwhile.
    void Step(uint32_t index);
    void Free(uint32_t index);

    const Time& _time;
    std::vector<Entry> _entries{Entry{}};  // slot 0 unused: index 0 is the empty handle
    std::vector<uint32_t> _free;
    // Started routines in start order; a slot reused after a free has a new generation, so a stale
    // pair is recognised and dropped.
    std::vector<RoutineHandle> _active;
};

}  // namespace engine
