// Plays a particle effect when its node's animator crosses a clip event of a given name: the
// sparks at an arm's gripper as it mounts a part, the dust under a stamping citizen. It sits on the
// animated node beside the component that does the event's work and leaves that work to it (it
// never claims the event as its own); the effect may sit anywhere, usually on a child that moves
// with the clip, and simulates where it was played when it is in world space.
#pragma once

#include <string>
#include <string_view>

#include "engine/animation/animation_event_receiver.h"
#include "engine/effects/particle_effect.h"
#include "engine/scene/component.h"

namespace game {

class ClipEventEffect : public engine::Component, public engine::AnimationEventReceiver {
public:
    static constexpr std::string_view TYPE_NAME = "ClipEventEffect";

    template <class V>
    void VisitFields(V& v) {
        v("_event", _event);
        v("_effect", _effect);
        v("_claimsEvent", _claimsEvent);
    }

    bool OnAnimationEvent(std::string_view name, const engine::AnimationEventArgs& args) override;

private:
    std::string _event;
    engine::Ref<engine::ParticleEffect> _effect;
    // True when no other component of the node knows the event (a clip's cue for the effect
    // alone), so that the animator does not report it as unknown.
    bool _claimsEvent = false;
};

}  // namespace game
