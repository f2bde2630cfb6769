// A handle to a sequence: a timeline of tweens, intervals and callbacks that plays as one tween.
// Made by Tweens::Sequence(); usable wherever a Tween is (it is one), including inside another
// sequence.
//
// Building: Append puts a tween after everything placed so far, Join puts it at the start of the
// last appended or inserted one, Insert at a given time. A placed tween's length is its delay plus
// all its loops, so configure it before placing it; endless loops count as one loop and speed-based
// timing is ignored inside a sequence (both with a warning). A sequence can only be built before
// it starts (the first Update after it was made); a tween can be placed once.
//
// Playing: the sequence's own ease shapes the WHOLE timeline (Linear unless set: a sequence
// ignores the system's default ease), and that eased time drives the children; each child keeps
// its own ease (the system's default unless set). A child reads its start values the first time
// the timeline reaches it. Callbacks run when the timeline passes their time while playing
// (yoyo loops pass them backwards too); rewinding for a Restart loop or Restart() runs none.
// Incremental loops play a sequence like Restart loops.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/tween/tween.h"

namespace engine {

class TweenSequence : public Tween {
public:
    TweenSequence() = default;

    TweenSequence& Append(Tween tween);
    TweenSequence& Join(Tween tween);
    TweenSequence& Insert(float atSeconds, Tween tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& InsertCallback(float atSeconds, std::function<void()> callback);

    // The settings most used on sequences, chaining as sequences.
    TweenSequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    TweenSequence& SetEase(Ease ease) {
        Tween::SetEase(ease);
        return *this;
    }
    TweenSequence& SetLoops(int count, LoopType type = LoopType::Restart) {
        Tween::SetLoops(count, type);
        return *this;
    }
    TweenSequence& SetUpdateRealtime(bool realtime = true) {
        Tween::SetUpdateRealtime(realtime);
        return *this;
    }
    TweenSequence& SetLink(const Object& owner) {
        Tween::SetLink(owner);
        return *this;
    }
    TweenSequence& SetUnowned() {
        Tween::SetUnowned();
        return *this;
    }
    TweenSequence& SetId(std::string id) {
        Tween::SetId(std::move(id));
        return *this;
    }
    TweenSequence& SetAutoKill(bool autoKill = true) {
        Tween::SetAutoKill(autoKill);
        return *this;
    }
    TweenSequence& OnStart(std::function<void()> callback) {
        Tween::OnStart(std::move(callback));
        return *this;
    }
    TweenSequence& OnUpdate(std::function<void()> callback) {
        Tween::OnUpdate(std::move(callback));
        return *this;
    }
    TweenSequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    TweenSequence& OnKill(std::function<void()> callback) {
        Tween::OnKill(std::move(callback));
        return *this;
    }

private:
    friend class Tweens;
    explicit TweenSequence(Tween tween) : Tween(tween) {}
};

}  // namespace engine
