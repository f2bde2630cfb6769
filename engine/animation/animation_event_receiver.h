// Clip events reach the components of the animated node through this interface. When an
// animator's state crosses an event's time, the AnimatorSystem calls OnAnimationEvent on every
// active and enabled component of the Animator's own node that implements it, in component
// order. A receiver returns true when it knows the operation; an operation no component knows is
// reported once per animator. A receiver may change the animator's state, deactivate or destroy
// the node (also at once): delivery stops then, and nothing else of the animator runs this frame.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The optional argument an event carries: each kind defaults to empty / zero when not authored.
struct AnimationEventArgs {
    std::string stringValue;
    float floatValue = 0.0f;
    int intValue = 0;
};

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    // `name` is the authored operation ("ShowPart"); `args` lives in the clip, valid for the call.
    virtual bool OnAnimationEvent(std::string_view name, const AnimationEventArgs& args) = 0;
};

}  // namespace engine
