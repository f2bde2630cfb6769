// Delayed calls (Tweens::DelayedCall): no value of their own; the call is the tween's OnComplete,
// run when its delay has passed. Internal to engine/tween.
#pragma once

#include "engine/tween/tween_behaviour.h"

namespace engine {

class DelayedCallBehaviour final : public TweenBehaviour {
public:
    bool Begin(const TweenContext&, float&) const override { return true; }
    bool Apply(const TweenContext&, const TweenProgress&) const override { return true; }
    bool SpeedBased() const override { return false; }
};

}  // namespace engine
