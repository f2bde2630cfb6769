#include "engine/tween/tween_sequence.h"

#include <algorithm>

#include "engine/tween/tween_record.h"
#include "engine/tween/tween_system.h"

namespace engine {

TweenSequence& TweenSequence::Append(Tween tween) {
    TweenSystem* system = TweenSystem::Current();
    if (system == nullptr) {
        return *this;
    }
    if (TweenRecord* record = system->BuildableSequence(*this, "Append")) {
        system->Place(Index(), tween, record->duration, "Append");
    }
    return *this;
}

TweenSequence& TweenSequence::Join(Tween tween) {
    TweenSystem* system = TweenSystem::Current();
    if (system == nullptr) {
        return *this;
    }
    if (system->BuildableSequence(*this, "Join") != nullptr) {
        system->Place(Index(), tween, system->Extras(Index()).sequence->lastStart, "Join");
    }
    return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, Tween tween) {
    TweenSystem* system = TweenSystem::Current();
    if (system == nullptr) {
        return *this;
    }
    if (system->BuildableSequence(*this, "Insert") != nullptr) {
        system->Place(Index(), tween, atSeconds, "Insert");
    }
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    TweenSystem* system = TweenSystem::Current();
    if (system == nullptr) {
        return *this;
    }
    if (TweenRecord* record = system->BuildableSequence(*this, "AppendInterval")) {
        record->duration += std::max(seconds, 0.0f);
    }
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    TweenSystem* system = TweenSystem::Current();
    if (system == nullptr) {
        return *this;
    }
    if (TweenRecord* record = system->BuildableSequence(*this, "AppendCallback")) {
        system->PlaceCallback(Index(), record->duration, std::move(callback), "AppendCallback");
    }
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    TweenSystem* system = TweenSystem::Current();
    if (system == nullptr) {
        return *this;
    }
    if (system->BuildableSequence(*this, "InsertCallback") != nullptr) {
        system->PlaceCallback(Index(), atSeconds, std::move(callback), "InsertCallback");
    }
    return *this;
}

}  // namespace engine
