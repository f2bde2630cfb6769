// Rotate and LocalRotate tweens (RotateMode::Fast): the shortest way from the node's rotation to
// the given one (fromRotation -> toRotation). Relative: the given rotation is applied about the
// node's own axes. Internal to engine/tween.
#pragma once

#include "engine/tween/rotation_behaviour.h"

namespace engine {

class ShortestRotationBehaviour final : public RotationBehaviour {
public:
    using RotationBehaviour::RotationBehaviour;

protected:
    float SetupEnds(TweenRecord& record, Quat now) const override;
    Quat At(const TweenRecord& record, const TweenProgress& progress) const override;
};

}  // namespace engine
