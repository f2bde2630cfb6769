// Value tweens (Tweens::To): a getter read when the tween starts and a setter given the value each
// step, for floats, Vec3s and doubles (64-bit integers go through doubles). `Access` is the
// FloatAccess, Vec3Access or DoubleAccess the tween's extras hold. Internal to engine/tween.
#pragma once

#include "engine/tween/tween_behaviour.h"

namespace engine {

template <class Access>
class ValueBehaviour final : public TweenBehaviour {
public:
    bool Begin(const TweenContext& tween, float& measure) const override;
    bool Apply(const TweenContext& tween, const TweenProgress& progress) const override;
};

extern template class ValueBehaviour<FloatAccess>;
extern template class ValueBehaviour<Vec3Access>;
extern template class ValueBehaviour<DoubleAccess>;

}  // namespace engine
