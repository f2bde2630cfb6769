#include "engine/scene/routine_scheduler.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/work_owner.h"

namespace engine {

bool Routine::promise_type::StartChild(Handle child) {
    if (scheduler == nullptr) {
        child.destroy();
        return false;
    }
    return scheduler->StartChild(slot, child);
}

RoutineScheduler::~RoutineScheduler() {
    for (Entry& entry : _entries) {
        if (entry.coroutine) {
            entry.coroutine.destroy();
        }
    }
}

RoutineHandle RoutineScheduler::Start(ObjectId owner, Routine routine) {
    Handle coroutine = routine.Take();
    if (!coroutine) {
        return {};
    }
    const RoutineSlot slot = Add(coroutine, owner);
    Step(slot.index);
    return IsRunning(slot) ? RoutineHandle(slot, owner) : RoutineHandle{};
}

RoutineSlot RoutineScheduler::Add(Handle coroutine, ObjectId owner) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_entries.size());
        _entries.emplace_back();
    }
    Entry& entry = _entries[index];
    entry.coroutine = coroutine;
    entry.owner = owner;
    entry.caller = {};
    entry.stopped = false;
    const RoutineSlot slot{index, entry.generation};
    Routine::promise_type& promise = coroutine.promise();
    promise.scheduler = this;
    promise.slot = slot;
    _active.push_back(slot);
    return slot;
}

bool RoutineScheduler::StartChild(RoutineSlot caller, Handle child) {
    const RoutineSlot slot = Add(child, _entries[caller.index].owner);
    _entries[slot.index].caller = caller;
    _entries[caller.index].coroutine.promise().wait = {.kind = RoutineWait::Kind::Child,
                                                       .child = slot};
    Step(slot.index);
    const Entry& entry = _entries[caller.index];
    if (entry.stopped || IsRunning(slot)) {
        return true;
    }
    // The child ended without waiting: the caller goes on at once.
    entry.coroutine.promise().wait = {};
    return false;
}

void RoutineScheduler::Stop(RoutineHandle& handle) {
    if (IsRunning(handle)) {
        StopSlot(handle.Slot());
    }
    handle.Clear();
}

void RoutineScheduler::StopSlot(RoutineSlot slot) {
    if (!IsRunning(slot)) {
        return;
    }
    Entry& entry = _entries[slot.index];
    entry.stopped = true;
    if (!entry.running) {
        Free(slot.index);
    }
}

void RoutineScheduler::StopAllOf(ObjectId owner) {
    // By index: freeing a frame runs the destructors of its locals, which may start routines.
    for (size_t i = 0; i < _active.size(); ++i) {
        const RoutineSlot slot = _active[i];
        if (IsRunning(slot) && _entries[slot.index].owner == owner) {
            StopSlot(slot);
        }
    }
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
    const RoutineSlot slot = handle.Slot();
    return IsRunning(slot) && _entries[slot.index].owner == handle.Owner();
}

bool RoutineScheduler::IsRunning(RoutineSlot slot) const {
    if (slot.index == 0 || slot.index >= _entries.size()) {
        return false;
    }
    const Entry& entry = _entries[slot.index];
    return entry.generation == slot.generation && entry.coroutine && !entry.stopped;
}

void RoutineScheduler::Resume() {
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        const RoutineSlot slot = _active[i];
        if (!IsRunning(slot)) {
            continue;
        }
        const Readiness readiness = Poll(slot.index);
        if (!IsRunning(slot)) {
            continue;
        }
        if (readiness == Readiness::Due) {
            Step(slot.index);
        } else if (readiness == Readiness::Abandoned) {
            Abandon(slot.index);
        }
    }
    std::erase_if(_active, [this](RoutineSlot slot) { return !IsRunning(slot); });
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(_active.begin(), _active.end(),
                                             [this](RoutineSlot slot) { return IsRunning(slot); }));
}

RoutineScheduler::Readiness RoutineScheduler::Poll(uint32_t index) {
    const ObjectId owner = _entries[index].owner;
    const RoutineWait& wait = _entries[index].coroutine.promise().wait;
    if (wait.kind != RoutineWait::Kind::Condition) {
        return ReadinessOf(wait);
    }
    // A condition is the routine's own code: it runs under the routine's owner, and the routine
    // counts as running meanwhile, so that a condition stopping it does not free the frame the
    // condition lives in.
    _entries[index].running = true;
    Readiness readiness;
    {
        const WorkOwner::Scope scope(owner);
        readiness = ReadinessOf(wait);
    }
    Entry& entry = _entries[index];
    entry.running = false;
    if (entry.stopped) {
        Free(index);
        return Readiness::Waiting;
    }
    return readiness;
}

RoutineScheduler::Readiness RoutineScheduler::ReadinessOf(const RoutineWait& wait) const {
    switch (wait.kind) {
        case RoutineWait::Kind::Condition:
            // Checked in every step, also in the frame the wait began.
            if (wait.condition->IsMet()) {
                return Readiness::Due;
            }
            return wait.condition->IsAbandoned() ? Readiness::Abandoned : Readiness::Waiting;
        case RoutineWait::Kind::Child:
            // The child resumes its caller when it ends; a lost child lets the caller go on.
            return IsRunning(wait.child) ? Readiness::Waiting : Readiness::Due;
        default:
            break;
    }
    // No timed wait ever ends in the frame it began.
    if (_time.FrameCount() <= wait.afterFrame) {
        return Readiness::Waiting;
    }
    // Frame times are float steps summed in double: allow for their rounding.
    constexpr double EPSILON = 1e-6;
    switch (wait.kind) {
        case RoutineWait::Kind::Seconds:
            return _time.TimeSinceStart() + EPSILON >= wait.until ? Readiness::Due
                                                                  : Readiness::Waiting;
        case RoutineWait::Kind::RealSeconds:
            return _time.UnscaledTimeSinceStart() + EPSILON >= wait.until ? Readiness::Due
                                                                          : Readiness::Waiting;
        default:
            return Readiness::Due;
    }
}

void RoutineScheduler::Step(uint32_t index) {
    Handle coroutine;
    ObjectId owner;
    {
        Entry& entry = _entries[index];
        Routine::promise_type& promise = entry.coroutine.promise();
        promise.now = _time.TimeSinceStart();
        promise.realNow = _time.UnscaledTimeSinceStart();
        promise.frame = _time.FrameCount();
        promise.wait = {};
        entry.running = true;
        // Copies: resuming may start routines and grow (move) the entry table.
        coroutine = entry.coroutine;
        owner = entry.owner;
    }
    {
        const WorkOwner::Scope scope(owner);
        coroutine.resume();
    }
    Entry& entry = _entries[index];
    entry.running = false;
    const bool ended = coroutine.done();
    if (!ended && !entry.stopped) {
        return;
    }
    const RoutineSlot caller = entry.caller;
    const RoutineSlot self{index, entry.generation};
    Free(index);
    if (ended && IsRunning(caller)) {
        const Entry& waiting = _entries[caller.index];
        const RoutineWait& wait = waiting.coroutine.promise().wait;
        // A caller still inside its co_await (the child ended at its start) goes on by itself.
        if (!waiting.running && wait.kind == RoutineWait::Kind::Child && wait.child == self) {
            Step(caller.index);
        }
    }
}

void RoutineScheduler::Abandon(uint32_t index) {
    // Stopping the outermost caller stops the whole chain down to this routine.
    RoutineSlot top{index, _entries[index].generation};
    while (IsRunning(_entries[top.index].caller)) {
        top = _entries[top.index].caller;
    }
    StopSlot(top);
}

void RoutineScheduler::Free(uint32_t index) {
    Entry& entry = _entries[index];
    const RoutineWait wait = entry.coroutine ? entry.coroutine.promise().wait : RoutineWait{};
    if (entry.coroutine) {
        entry.coroutine.destroy();
    }
    entry.coroutine = {};
    entry.stopped = false;
    entry.owner = {};
    entry.caller = {};
    ++entry.generation;
    _free.push_back(index);
    // A stopped routine takes the child it waits for with it.
    if (wait.kind == RoutineWait::Kind::Child) {
        StopSlot(wait.child);
    }
}

}  // namespace engine
