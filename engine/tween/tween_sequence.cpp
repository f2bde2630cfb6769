/*
 * Builds a sequence's timeline through chainable calls. Each one looks up the current TweenSystem,
 * lets SequenceBehaviour::Buildable decide whether the sequence can still be changed, and then
 * places an item or lengthens the timeline. The record's duration serves as the end of the
 * timeline so far, which is where the Append calls put things. When there is no system or
 * Buildable returns null, the call changes nothing and the chain goes on.
 */
#include "engine/tween/tween_sequence.h"

#include <algorithm>

#include "engine/tween/sequence_behaviour.h"
#include "engine/tween/tween_record.h"
#include "engine/tween/tween_system.h"

namespace engine {

// The start is the duration at the moment of the call: at 2.5 seconds so far, the tween starts at
// 2.5.
TweenSequence& TweenSequence::Append(Tween tween) {
    if (TweenSystem* system = TweenSystem::Current()) {
        if (TweenRecord* record = SequenceBehaviour::Buildable(*system, *this, "Append")) {
            SequenceBehaviour::Place(*system, Index(), tween, record->duration, "Append");
        }
    }
    return *this;
}

// Starts beside the last appended or inserted tween, not at the end. Before any placement
// lastStart is 0, the beginning.
TweenSequence& TweenSequence::Join(Tween tween) {
    if (TweenSystem* system = TweenSystem::Current()) {
        if (SequenceBehaviour::Buildable(*system, *this, "Join") != nullptr) {
            SequenceBehaviour::Place(*system, Index(), tween,
                                     system->Extras(Index()).sequence->lastStart, "Join");
        }
    }
    return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, Tween tween) {
    if (TweenSystem* system = TweenSystem::Current()) {
        if (SequenceBehaviour::Buildable(*system, *this, "Insert") != nullptr) {
            SequenceBehaviour::Place(*system, Index(), tween, atSeconds, "Insert");
        }
    }
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (TweenSystem* system = TweenSystem::Current()) {
        if (TweenRecord* record = SequenceBehaviour::Buildable(*system, *this, "AppendInterval")) {
            // A negative interval counts as 0, so the end never moves back. No item is added and
            // lastStart stays, so a Join after the gap still starts with the tween before it.
            record->duration += std::max(seconds, 0.0f);
        }
    }
    return *this;
}

// The callback is moved on only after the sequence was accepted; otherwise it is dropped with the
// parameter.
TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    if (TweenSystem* system = TweenSystem::Current()) {
        if (TweenRecord* record = SequenceBehaviour::Buildable(*system, *this, "AppendCallback")) {
            SequenceBehaviour::PlaceCallback(*system, Index(), record->duration,
                                             std::move(callback), "AppendCallback");
        }
    }
    return *this;
}

// Unlike AppendCallback, the time comes from the caller and is passed on unchanged, without regard
// to the current end.
TweenSequence& TweenSequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (TweenSystem* system = TweenSystem::Current()) {
        if (SequenceBehaviour::Buildable(*system, *this, "InsertCallback") != nullptr) {
            SequenceBehaviour::PlaceCallback(*system, Index(), atSeconds, std::move(callback),
                                             "InsertCallback");
        }
    }
    return *this;
}

}  // namespace engine
