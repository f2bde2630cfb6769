// A ray: an origin and a unit direction, in world space.
#pragma once

#include "engine/math/types.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Vec3 PointAt(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
