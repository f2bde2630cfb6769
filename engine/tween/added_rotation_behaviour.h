// Rotation tweens that add an Euler delta about the node's own axes (RotateMode::LocalAxisAdd):
// fromRotation turned by `to` (degrees) times the progress; wheel spins. Adding a delta is
// relative by nature. Internal to engine/tween.
#pragma once

#include "engine/tween/rotation_behaviour.h"

namespace engine {

class AddedRotationBehaviour final : public RotationBehaviour {
public:
    using RotationBehaviour::RotationBehaviour;

protected:
    float SetupEnds(TweenRecord& record, Quat now) const override;
    Quat At(const TweenRecord& record, const TweenProgress& progress) const override;
};

}  // namespace engine
