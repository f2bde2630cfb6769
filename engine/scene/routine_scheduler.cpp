#include "engine/scene/routine_scheduler.h"

#include <algorithm>

#include "engine/core/time.h"

namespace engine {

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
    entry.stopped = false;
    const RoutineHandle handle{index, entry.generation};
    _active.push_back(handle);
    Step(index);
    return IsRunning(handle) ? handle : RoutineHandle{};
}

void RoutineScheduler::Stop(RoutineHandle& handle) {
    if (IsRunning(handle)) {
        Entry& entry = _entries[handle.index];
        entry.stopped = true;
        if (!entry.running) {
            Free(handle.index);
        }
    }
    handle.Clear();
}

void RoutineScheduler::StopAllOf(ObjectId owner) {
    for (const RoutineHandle& active : _active) {
        RoutineHandle handle = active;
        if (IsRunning(handle) && _entries[handle.index].owner == owner) {
            Stop(handle);
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.index == 0 || handle.index >= _entries.size()) {
        return false;
    }
    const Entry& entry = _entries[handle.index];
    return entry.generation == handle.generation && entry.coroutine && !entry.stopped;
}

void RoutineScheduler::Resume() {
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        const RoutineHandle handle = _active[i];
        if (IsRunning(handle) && IsDue(_entries[handle.index])) {
            Step(handle.index);
        }
    }
    std::erase_if(_active, [this](RoutineHandle handle) { return !IsRunning(handle); });
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(_active.begin(), _active.end(),
                                             [this](RoutineHandle h) { return IsRunning(h); }));
}

bool RoutineScheduler::IsDue(const Entry& entry) const {
    const RoutineWait& wait = entry.coroutine.promise().wait;
    // No wait ever ends in the frame it began.
    if (_time.FrameCount() <= wait.afterFrame) {
        return false;
    }
    // Frame times are float steps summed in double: allow for their rounding.
    constexpr double EPSILON = 1e-6;
    switch (wait.kind) {
        case RoutineWait::Kind::Seconds:
            return _time.TimeSinceStart() + EPSILON >= wait.until;
        case RoutineWait::Kind::RealSeconds:
            return _time.UnscaledTimeSinceStart() + EPSILON >= wait.until;
        case RoutineWait::Kind::Frame:
        case RoutineWait::Kind::None:
            return true;
    }
    return true;
}

void RoutineScheduler::Step(uint32_t index) {
    {
        Entry& entry = _entries[index];
        Routine::promise_type& promise = entry.coroutine.promise();
        promise.now = _time.TimeSinceStart();
        promise.realNow = _time.UnscaledTimeSinceStart();
        promise.frame = _time.FrameCount();
        entry.running = true;
    }
    // Copy the handle: resuming may start routines and grow (move) the entry table.
    Handle coroutine = _entries[index].coroutine;
    coroutine.resume();
    Entry& entry = _entries[index];
    entry.running = false;
    if (coroutine.done() || entry.stopped) {
        Free(index);
    }
}

void RoutineScheduler::Free(uint32_t index) {
    Entry& entry = _entries[index];
    if (entry.coroutine) {
        entry.coroutine.destroy();
    }
    entry.coroutine = {};
    entry.stopped = false;
    entry.owner = {};
    ++entry.generation;
    _free.push_back(index);
}

}  // namespace engine
