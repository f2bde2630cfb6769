// Squashes the car being built as an arm's clip mounts a part on it (the clip's MountPart event),
// so the part lands with a small bounce. Sits on the arm's node beside its RoboticArm, after it in
// the component list: by then the station has mounted the part and a body has made the car. A
// car without a Squash, or no car at all, is left as it is; the arm keeps the event as its own.
#pragma once

#include <string_view>

#include "engine/animation/animation_event_receiver.h"
#include "engine/scene/component.h"

namespace game {

class MountSquash : public engine::Component, public engine::AnimationEventReceiver {
public:
    static constexpr std::string_view TYPE_NAME = "MountSquash";

    template <class V>
    void VisitFields(V&) {}

    bool OnAnimationEvent(std::string_view name, const engine::AnimationEventArgs& args) override;
};

}  // namespace game
