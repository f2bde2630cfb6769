/*
 * Implements the tween handle, which holds no tween state itself: each call looks its record up
 * again through Live and falls back to a no-op or a neutral value when there is none.
 * Configuration writes straight into the record, or into the extras stored under the same index
 * for ids, callbacks and path data. Control calls first pass Controllable, so a tween placed in a
 * sequence cannot be steered from outside; Restart, Kill and Complete are then left to the system.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/tween/tween_record.h"
#include "engine/tween/tween_system.h"

namespace engine {
namespace {

// Control calls on a tween that a sequence owns would fight the sequence.
bool Controllable(const TweenRecord& record, const char* call) {
    if (record.parent != NO_TWEEN) {
        Log::Warning(std::string("Tween::") + call +
                     ": the tween belongs to a sequence; control the sequence instead");
        return false;
    }
    return true;
}

}  // namespace

// A non-null result also proves that a system is current, which is why callers use
// TweenSystem::Current() unchecked after it.
TweenRecord* Tween::Live() const {
    TweenSystem* system = TweenSystem::Current();
    return system != nullptr ? system->Find(*this) : nullptr;
}

// --- configuration ---

Tween& Tween::SetDelay(float seconds) {
    // Ignored once started; a negative delay becomes 0.
    if (TweenRecord* record = Live(); record != nullptr && !record->started) {
        record->delay = std::max(seconds, 0.0f);
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* record = Live()) {
        record->ease = ease;
        // Marks the ease as chosen explicitly, even if it equals the one already there.
        record->easeSet = true;
    }
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    if (TweenRecord* record = Live(); record != nullptr && !record->started) {
        record->speedBased = speedBased;
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenRecord* record = Live()) {
        // Negative counts collapse to -1 and 0 is raised to 1: -5 gives -1, 0 gives 1, 3 stays 3.
        // Elapsed relies on a positive count being a real number of loops.
        record->loops = count < 0 ? -1 : std::max(count, 1);
        record->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdateRealtime(bool realtime) {
    if (TweenRecord* record = Live()) {
        record->realtime = realtime;
    }
    return *this;
}

Tween& Tween::SetLink(const Object& owner) {
    if (TweenRecord* record = Live()) {
        record->link = owner.Id();
    }
    return *this;
}

Tween& Tween::SetUnowned() {
    if (TweenRecord* record = Live()) {
        record->link = {};
    }
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (Live() != nullptr) {
        TweenSystem::Current()->Extras(_index).id = std::move(id);
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenRecord* record = Live()) {
        record->autoKill = autoKill;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Only accepted before the start, because the flag decides how the end values are computed
    // from the start value. The same goes for SetFrom.
    if (TweenRecord* record = Live(); record != nullptr && !record->started) {
        record->relative = relative;
    }
    return *this;
}

Tween& Tween::SetFrom(bool isFrom) {
    if (TweenRecord* record = Live(); record != nullptr && !record->started) {
        record->isFrom = isFrom;
    }
    return *this;
}

Tween& Tween::SetLookAhead(float fraction) {
    // The kind is checked first because the path data is dereferenced without a null test.
    if (TweenRecord* record = Live(); record != nullptr && record->kind == TweenKind::Path) {
        TweenPathData& path = *TweenSystem::Current()->Extras(_index).path;
        // Any call turns facing on, even with a fraction of 0; a fraction of 1.5 is cut to 1.
        path.orient = true;
        path.lookAhead = std::clamp(fraction, 0.0f, 1.0f);
    }
    return *this;
}

Tween& Tween::SetOrientToPath(float lookAhead) {
    return SetLookAhead(lookAhead);
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (Live() != nullptr) {
        TweenSystem::Current()->Extras(_index).onStart = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenRecord* record = Live()) {
        // Must be read before the move below, which leaves `callback` in an unspecified state. An
        // empty callback clears the flag.
        record->hasUpdateCallback = static_cast<bool>(callback);
        TweenSystem::Current()->Extras(_index).onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (Live() != nullptr) {
        TweenSystem::Current()->Extras(_index).onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (Live() != nullptr) {
        TweenSystem::Current()->Extras(_index).onKill = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnWaypointChange(std::function<void(int)> callback) {
    if (Live() != nullptr) {
        TweenSystem::Current()->Extras(_index).onWaypoint = std::move(callback);
    }
    return *this;
}

// --- control ---

void Tween::Play() {
    if (TweenRecord* record = Live(); record != nullptr && Controllable(*record, "Play")) {
        // `completed` is not cleared, so a tween resting at its end still reads as not playing;
        // Restart is the way to run it again.
        record->playing = true;
    }
}

void Tween::Pause() {
    if (TweenRecord* record = Live(); record != nullptr && Controllable(*record, "Pause")) {
        record->playing = false;
    }
}

void Tween::Restart() {
    if (TweenRecord* record = Live(); record != nullptr && Controllable(*record, "Restart")) {
        TweenSystem::Current()->RestartTween(_index);
    }
}

void Tween::Kill(bool complete) {
    if (TweenRecord* record = Live(); record != nullptr && Controllable(*record, "Kill")) {
        TweenSystem::Current()->KillTween(_index, complete);
    }
}

void Tween::Complete() {
    if (TweenRecord* record = Live(); record != nullptr && Controllable(*record, "Complete")) {
        TweenSystem::Current()->CompleteTween(_index);
    }
}

// --- state ---

bool Tween::IsActive() const {
    return Live() != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenRecord* record = Live();
    if (record == nullptr) {
        return false;
    }
    // A placed tween plays while the sequences above it play.
    TweenSystem* system = TweenSystem::Current();
    // Only the outermost sequence's flags count. A placed tween that has reached its end therefore
    // still reads as playing while that sequence runs.
    while (record->parent != NO_TWEEN) {
        record = &system->Record(record->parent);
    }
    return record->playing && !record->completed;
}

bool Tween::IsComplete() const {
    TweenSystem* system = TweenSystem::Current();
    // Live is not used, because a tween that went away by completing has no live record but must
    // still answer true.
    return system != nullptr && system->HasCompleted(*this);
}

float Tween::Elapsed() const {
    const TweenRecord* record = Live();
    if (record == nullptr || !record->started) {
        return 0.0f;
    }
    // A placed tween is moved to local times by its sequence, so its position is lastTime rather
    // than its own clock.
    const double time = record->parent == NO_TWEEN ? record->elapsed : record->lastTime;
    // With a delay of 0.5 and 3 loops of 2 s, time 7 gives 6.5, capped to 6 below. Times within
    // the delay give 0, and endless loops have no cap.
    double played = std::max(time - record->delay, 0.0);
    if (record->loops > 0) {
        played = std::min(played, static_cast<double>(record->loops) * record->duration);
    }
    return static_cast<float>(played);
}

float Tween::Duration() const {
    const TweenRecord* record = Live();
    // Until a speed-based tween starts, the field holds a speed, not seconds.
    if (record == nullptr || (record->speedBased && !record->started)) {
        return 0.0f;
    }
    return record->duration;
}

float Tween::Delay() const {
    const TweenRecord* record = Live();
    return record != nullptr ? record->delay : 0.0f;
}

int Tween::CompletedLoops() const {
    const TweenRecord* record = Live();
    if (record == nullptr || !record->started) {
        return 0;
    }
    // An endless tween that was completed has loops at -1, so it reports 1.
    return record->completed ? std::max(record->loops, 1) : record->loop;
}

float Tween::PathLength() const {
    const TweenRecord* record = Live();
    if (record == nullptr || record->kind != TweenKind::Path || !record->started) {
        return 0.0f;
    }
    return TweenSystem::Current()->Extras(_index).path->path.Length();
}

}  // namespace engine
