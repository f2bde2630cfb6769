/*
 * Turns a sequence's eased time into local times for the tweens placed in it, and runs the
 * callbacks it passes. Apply scales progress to seconds and hands it to Drive, which goes forward
 * or backward depending on lastTimeline, the time reached before; -1 there means nothing has been
 * played. Place and PlaceCallback build the item list that both directions walk, keep it sorted
 * through Insert and stretch the sequence's duration to fit. Building must come before the first
 * start, which Buildable enforces.
 */
#include "engine/tween/sequence_behaviour.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

// Frame times are summed in float steps: an item whose time is this close counts as reached.
constexpr double TIME_EPSILON = 1e-5;

void Warn(const char* call, const char* what) {
    Log::Warning(std::string("TweenSequence::") + call + ": " + what);
}

}  // namespace

// There is nothing to read or measure here, so `measure` keeps the value the caller gave it.
bool SequenceBehaviour::Begin(const TweenContext&, float&) const {
    return true;
}

bool SequenceBehaviour::Apply(const TweenContext& tween, const TweenProgress& progress) const {
    // An eased value of 0.5 in a 4 s sequence gives 2.0 s. An ease may move backwards between
    // frames, and Drive then takes the backward route.
    return Drive(tween, static_cast<double>(progress.eased) * tween.record.duration,
                 progress.silent);
}

void SequenceBehaviour::StartLoop(const TweenContext& tween, bool rewinding) const {
    // A Yoyo loop goes on from where the last one ended, so rewinding it would make the children
    // jump.
    if (tween.extras.sequence && !rewinding && tween.record.loopType != LoopType::Yoyo) {
        Drive(tween, 0.0, true);
        // Drive leaves lastTimeline alone when it returns false, so it is set here in either case.
        tween.extras.sequence->lastTimeline = -1.0;
    }
}

void SequenceBehaviour::Reset(TweenExtras& extras) const {
    if (extras.sequence) {
        // Being below 0, this makes the next drive run forward and lets it cross callbacks placed
        // at time 0.
        extras.sequence->lastTimeline = -1.0;
    }
}

void SequenceBehaviour::Kill(const TweenContext& tween) const {
    if (const auto& sequence = tween.extras.sequence) {
        for (const SequenceItem& item : sequence->items) {
            // Items without a child are callbacks and have nothing to kill.
            if (item.child != NO_TWEEN) {
                KillSilently(tween.system, item.child);
            }
        }
    }
}

bool SequenceBehaviour::Drive(const TweenContext& tween, double timeline, bool silent) {
    SequenceData& data = *tween.extras.sequence;
    const double previous = data.lastTimeline;
    // An unchanged time counts as forward: no callback lies between two equal times, so none runs
    // twice. The first drive is forward too, since `previous` is -1.
    const bool alive = timeline >= previous ? DriveForward(tween, previous, timeline, silent)
                                            : DriveBackward(tween, previous, timeline, silent);
    if (!alive) {
        return false;
    }
    // A rewind to the very start lets callbacks at time 0 run again.
    data.lastTimeline = silent && timeline <= 0.0 ? -1.0 : timeline;
    return true;
}

bool SequenceBehaviour::DriveForward(const TweenContext& tween, double previous, double timeline,
                                     bool silent) {
    SequenceData& data = *tween.extras.sequence;
    const std::vector<SequenceItem>& items = data.items;
    // Earlier items first, so that later ones on the same property win.
    for (size_t i = 0; i < items.size(); ++i) {
        const SequenceItem& item = items[i];
        if (item.child == NO_TWEEN) {
            // Shifted by the time tolerance, the same way in every frame, so a callback runs
            // exactly once however the frame times add up.
            const double at = item.start - TIME_EPSILON;
            // A callback at 1.0 has `at` 0.99999. A frame from 0.98 to 0.999995 runs it, and the
            // next one does not, as `previous` is then past `at`. Silent drives skip it for good
            // in this pass, because lastTimeline still moves on.
            if (!silent && previous < at && at <= timeline &&
                !Notify(tween, data.callbacks[item.callback])) {
                return false;
            }
            continue;
        }
        const TweenRecord& child = ContextOf(tween.system, item.child).record;
        // A child whose start has not been reached is left alone, so it does not start before its
        // turn.
        if (!child.alive || child.targetLost || timeline < item.start) {
            continue;
        }
        double local = timeline - item.start;
        // This also holds back times far past the end. For a child at 1 s lasting 2 s, timeline
        // 2.999995 gives 1.999995 and timeline 5 gives 4; both become exactly 2.
        if (local >= item.length - TIME_EPSILON) {
            local = item.length;  // the sequence's float duration may round below it
        }
        // The exact comparison works because the step above yields the same item.length in every
        // later frame.
        if (child.started && local == child.lastTime) {
            continue;  // resting at its end
        }
        Goto(tween.system, item.child, local, silent);
        // A callback run by the child may have killed this sequence, so the walk must stop before
        // it touches the next item.
        if (!tween.record.alive) {
            return false;
        }
    }
    return true;
}

bool SequenceBehaviour::DriveBackward(const TweenContext& tween, double previous, double timeline,
                                      bool silent) {
    SequenceData& data = *tween.extras.sequence;
    const std::vector<SequenceItem>& items = data.items;
    // Later items first, so that earlier ones win.
    for (size_t i = items.size(); i-- > 0;) {
        const SequenceItem& item = items[i];
        if (item.child == NO_TWEEN) {
            const double at = item.start + TIME_EPSILON;
            // Mirror of the forward test, with the tolerance on the other side. A callback at 1.0
            // runs when going from 1.5 to 1.0, but not again from 1.0 to 0.5. A sequence that
            // turns round exactly at 1.0 does not repeat it either.
            if (!silent && timeline <= at && at < previous &&
                !Notify(tween, data.callbacks[item.callback])) {
                return false;
            }
            continue;
        }
        const TweenRecord& child = ContextOf(tween.system, item.child).record;
        // Going back, a child that never started has nothing to undo.
        if (!child.alive || child.targetLost || !child.started) {
            continue;
        }
        // A child at 2 s lasting 1 s goes to 0 when the timeline drops to 1.5, and stays at 1
        // while it is still at 3.4. Without the lower limit, a big step back would ask for a
        // negative time.
        const double local = std::clamp(timeline - item.start, 0.0, item.length);
        if (local == child.lastTime) {
            continue;
        }
        Goto(tween.system, item.child, local, silent);
        if (!tween.record.alive) {
            return false;
        }
    }
    return true;
}

// --- building ---

TweenRecord* SequenceBehaviour::Buildable(TweenSystem& system, const Tween& sequence,
                                          const char* call) {
    TweenRecord* record = Find(system, sequence);
    if (record == nullptr || record->kind != TweenKind::Sequence) {
        return nullptr;
    }
    if (record->started) {
        Warn(call, "the sequence has already started; nothing is added");
        return nullptr;
    }
    if (record->parent != NO_TWEEN) {
        // The outer sequence measured its length when it was placed.
        Warn(call, "the sequence is already placed in another one; nothing is added");
        return nullptr;
    }
    return record;
}

// `sequence` must be the index of a live sequence; it is not checked here. The refusals come
// before the first change, so a refused child keeps its state.
bool SequenceBehaviour::Place(TweenSystem& system, uint32_t sequence, const Tween& child, double at,
                              const char* call) {
    TweenRecord* placed = Find(system, child);
    if (placed == nullptr) {
        Warn(call, "the tween is not active (killed or finished); nothing is added");
        return false;
    }
    if (placed->parent != NO_TWEEN) {
        Warn(call, "the tween is already in a sequence; nothing is added");
        return false;
    }
    // The walk begins at the sequence itself, which catches direct self-placement, then climbs
    // through its parents. With A inside B, placing B into A is found at the second step.
    for (uint32_t above = sequence; above != NO_TWEEN;
         above = ContextOf(system, above).record.parent) {
        if (above == child.Index()) {
            Warn(call, "a sequence cannot contain itself; nothing is added");
            return false;
        }
    }
    // The length below needs a finite loop count; -1 would make it negative.
    if (placed->loops < 0) {
        Warn(call, "endless loops cannot be placed in a sequence; it plays one loop");
        placed->loops = 1;
    }
    // The length is needed now, while a speed only becomes seconds when the tween starts.
    if (placed->speedBased && placed->kind != TweenKind::Sequence) {
        Warn(call, "speed-based timing is ignored in a sequence; its value is a duration");
        placed->speedBased = false;
    }
    // The sequence owns it from now on; whatever it did on its own is forgotten.
    placed->parent = sequence;
    placed->playing = true;
    placed->started = false;
    placed->completed = false;
    placed->loop = 0;
    placed->elapsed = 0.0;
    // No local time equals -1, so the first move of the child is not mistaken for one already
    // made.
    placed->lastTime = -1.0;
    LeaveTopLevel(system);

    SequenceItem item;
    item.start = std::max(at, 0.0);
    // The item covers the delay and all loops: a delay of 0.5 with 2 loops of 1.5 s takes 3.5 s.
    item.length = placed->delay + static_cast<double>(placed->loops) * placed->duration;
    item.child = child.Index();
    const TweenContext owner = ContextOf(system, sequence);
    Insert(*owner.extras.sequence, item);
    owner.extras.sequence->lastStart = item.start;
    // The duration only grows. That 3.5 s child placed at 1 s makes a 2 s sequence 4.5 s long, but
    // leaves a 6 s one as it is.
    owner.record.duration =
        std::max(owner.record.duration, static_cast<float>(item.start + item.length));
    return true;
}

void SequenceBehaviour::PlaceCallback(TweenSystem& system, uint32_t sequence, double at,
                                      std::function<void()> callback, const char* call) {
    if (!callback) {
        Warn(call, "empty callback; nothing is added");
        return;
    }
    const TweenContext owner = ContextOf(system, sequence);
    SequenceData& data = *owner.extras.sequence;
    SequenceItem item;
    item.start = std::max(at, 0.0);
    // Taken before the push, the size is the index of the new entry. Callbacks are only appended,
    // so these indexes stay valid while the items are re-sorted.
    item.callback = static_cast<uint32_t>(data.callbacks.size());
    data.callbacks.push_back(std::move(callback));
    Insert(data, item);
    // A callback beyond the last tween lengthens the sequence, otherwise the timeline would not
    // reach it.
    owner.record.duration = std::max(owner.record.duration, static_cast<float>(item.start));
}

// upper_bound puts a new item behind those with an equal start: with starts 0, 1, 1, 2, another 1
// goes in at position 3. DriveForward relies on this order to let the later placement win.
void SequenceBehaviour::Insert(SequenceData& data, const SequenceItem& item) {
    // Ordered by start, then by placement.
    const auto position =
        std::upper_bound(data.items.begin(), data.items.end(), item.start,
                         [](double start, const SequenceItem& each) { return start < each.start; });
    data.items.insert(position, item);
}

}  // namespace engine
