// The part every rotation tween shares: reading the node's world or local rotation when the
// tween starts and writing the rotation it computes. The kinds of rotation (the shortest way,
// through Euler angles, by an added Euler delta) say how the rotation travels. Internal to
// engine/tween.
#pragma once

#include "engine/math/types.h"
#include "engine/tween/tween_behaviour.h"

namespace engine {

class RotationBehaviour : public TweenBehaviour {
public:
    explicit RotationBehaviour(bool world) : _world(world) {}

    bool Begin(const TweenContext& tween, float& measure) const final;
    bool Apply(const TweenContext& tween, const TweenProgress& progress) const final;

protected:
    // Sets the record's start and end from the node's rotation `now`; returns the degrees a
    // speed-based tween covers.
    virtual float SetupEnds(TweenRecord& record, Quat now) const = 0;
    virtual Quat At(const TweenRecord& record, const TweenProgress& progress) const = 0;

private:
    bool _world;
};

}  // namespace engine
