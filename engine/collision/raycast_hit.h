// What a ray cast found: the nearest collider along the ray and where it was hit.
#pragma once

#include "engine/core/object.h"
#include "engine/math/types.h"

namespace engine {

class Collider;
class SceneNode;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<SceneNode> node;    // the collider's node
    Vec3 point{0.0f};       // world position where the ray enters the shape
    float distance = 0.0f;  // world units from the ray's origin
    Vec3 normal{0.0f};      // unit outward surface normal at `point`
};

}  // namespace engine
