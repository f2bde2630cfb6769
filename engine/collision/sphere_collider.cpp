// Sphere collider: a sphere scaled by the node's largest scale axis.
#include "engine/collision/sphere_collider.h"

#include <cmath>

namespace engine {

void SphereCollider::ComputeWorldShape(WorldShape& shape) const {
    float largest = 0.0f;
    shape.kind = WorldShape::Kind::Sphere;
    WorldCenterAndLargestScale(shape.center, largest);
    shape.radius = std::abs(_radius) * largest;
}

const char* SphereCollider::CheckSettings() const {
    return _radius < 0.0f ? "a negative radius; its magnitude is used" : "";
}

}  // namespace engine
