// Rotation tweens through Euler angles (RotateMode::FastBeyond360): from the node's Euler angles
// to the given ones (from -> to, degrees), component by component, so 0 -> 720 turns twice.
// Internal to engine/tween.
#pragma once

#include "engine/tween/rotation_behaviour.h"

namespace engine {

class EulerRotationBehaviour final : public RotationBehaviour {
public:
    using RotationBehaviour::RotationBehaviour;

protected:
    float SetupEnds(TweenRecord& record, Quat now) const override;
    Quat At(const TweenRecord& record, const TweenProgress& progress) const override;
};

}  // namespace engine
