// Where a camera is and how it sees: what virtual cameras produce and the brain blends.
#pragma once

#include "engine/math/types.h"

namespace engine {

struct CameraPose {
    Vec3 position{0.0f};                    // world space
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world space; the camera looks along rotation * +z
    float fieldOfView = 60.0f;              // vertical, degrees
};

}  // namespace engine
