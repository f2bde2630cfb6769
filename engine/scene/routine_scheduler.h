// Runs the timed routines of one scene. Owned by the scene; components start and stop routines
// through it. A routine's frame is freed when it ends or is stopped; a routine that stops itself
// (or its owner) while running is freed when it next suspends. Each routine is resumed with its
// owner as the current work owner.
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
    // Stops the routine `handle` names, whoever owns it, with the child it waits for; clears the
    // handle. Stopping an ended or empty one does nothing.
    void Stop(RoutineHandle& handle);
    void StopAllOf(ObjectId owner);
    // False once the routine ended or was stopped, also after its slot went to another routine.
    bool IsRunning(const RoutineHandle& handle) const;
    // Resumes every routine whose wait has ended. Routines started during this call first run
    // when they are started and are not resumed again in the same call.
    void Resume();
    size_t RunningCount() const;

private:
    friend struct Routine::promise_type;
    using Handle = Routine::Handle;

    struct Entry {
        Handle coroutine;
        ObjectId owner;
        RoutineSlot caller;  // the routine that awaits this one as its child, if any
        uint32_t generation = 1;
        bool stopped = false;
        bool running = false;
    };
    enum class Readiness { Waiting, Due, Abandoned };

    // Takes a free slot for `coroutine` and lists it as active.
    RoutineSlot Add(Handle coroutine, ObjectId owner);
    // Runs `child` for the routine in `caller`'s slot (see Routine::promise_type::StartChild).
    bool StartChild(RoutineSlot caller, Handle child);
    bool IsRunning(RoutineSlot slot) const;
    // Whether the routine in `index` may resume; checks its condition, if it waits on one.
    Readiness Poll(uint32_t index);
    Readiness ReadinessOf(const RoutineWait& wait) const;
    // Resumes one routine; frees it if it ended or was stopped meanwhile, and resumes the routine
    // that awaited it as a child when it ended.
    void Step(uint32_t index);
    void StopSlot(RoutineSlot slot);
    // Stops a routine whose wait can never end, with the callers that await it.
    void Abandon(uint32_t index);
    void Free(uint32_t index);

    const Time& _time;
    std::vector<Entry> _entries{Entry{}};  // slot 0 unused: index 0 is the empty handle
    std::vector<uint32_t> _free;
    // Started routines in start order; a slot reused after a free has a new generation, so a stale
    // pair is recognised and dropped.
    std::vector<RoutineSlot> _active;
};

}  // namespace engine
