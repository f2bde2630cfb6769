// Sequences (Tweens::Sequence): a timeline whose eased time drives the tweens placed in it and
// runs the callbacks placed on it; also the building of that timeline (TweenSequence's Append,
// Join, Insert and callbacks). Internal to engine/tween.
#pragma once

#include <functional>

#include "engine/tween/tween_behaviour.h"

namespace engine {

class SequenceBehaviour final : public TweenBehaviour {
public:
    bool Begin(const TweenContext& tween, float& measure) const override;
    bool Apply(const TweenContext& tween, const TweenProgress& progress) const override;
    // A restarting sequence rewinds its children to their start values before playing on.
    void StartLoop(const TweenContext& tween, bool rewinding) const override;
    void Reset(TweenExtras& extras) const override;
    void Kill(const TweenContext& tween) const override;
    Ease DefaultEase(Ease) const override { return Ease::Linear; }
    bool SpeedBased() const override { return false; }

    // --- building, for TweenSequence; `call` names the caller in warnings ---
    // The sequence's record when it can still be built, else null (logged).
    static TweenRecord* Buildable(TweenSystem& system, const Tween& sequence, const char* call);
    // Places `child` at `at` seconds of the timeline; false (logged) when it cannot be placed.
    static bool Place(TweenSystem& system, uint32_t sequence, const Tween& child, double at,
                      const char* call);
    static void PlaceCallback(TweenSystem& system, uint32_t sequence, double at,
                              std::function<void()> callback, const char* call);

private:
    // Moves every child to `timeline` seconds of the sequence; false once the sequence died.
    static bool Drive(const TweenContext& tween, double timeline, bool silent);
    static bool DriveForward(const TweenContext& tween, double previous, double timeline,
                             bool silent);
    static bool DriveBackward(const TweenContext& tween, double previous, double timeline,
                              bool silent);
    static void Insert(SequenceData& data, const SequenceItem& item);
};

}  // namespace engine
