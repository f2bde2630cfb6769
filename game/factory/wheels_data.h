// One wheel set of the catalogue: a template per wheel position and the wheels' scale per body.
// Every wheel template carries a TweenAnimation (its spin), which the car plays and pauses.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/scene/scene_node.h"
#include "game/factory/wheels_scale_data.h"

namespace game {

struct WheelsData {
    std::string wheelsName;
    engine::Ref<engine::SceneNode> frontLeftWheel;
    engine::Ref<engine::SceneNode> frontRightWheel;
    engine::Ref<engine::SceneNode> rearLeftWheel;
    engine::Ref<engine::SceneNode> rearRightWheel;
    WheelsScaleData customWheelScaleData;

    template <class V>
    void VisitFields(V& v) {
        v("wheelsName", wheelsName);
        v("frontLeftWheel", frontLeftWheel);
        v("frontRightWheel", frontRightWheel);
        v("rearLeftWheel", rearLeftWheel);
        v("rearRightWheel", rearRightWheel);
        v("customWheelScaleData", customWheelScaleData);
    }
};

}  // namespace game
