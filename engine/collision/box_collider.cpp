// Box collider: an oriented box along the node's axes.
#include "engine/collision/box_collider.h"

namespace engine {

void BoxCollider::ComputeWorldShape(WorldShape& shape) const {
    Vec3 scale;
    shape.kind = WorldShape::Kind::Box;
    WorldPlacement(shape.center, shape.axes, scale);
    shape.halfExtents = glm::abs(Size()) * 0.5f * scale;
    shape.radius = 0.0f;
}

const char* BoxCollider::CheckSettings() const {
    if (_size.x < 0.0f || _size.y < 0.0f || _size.z < 0.0f) {
        return "a negative size; its magnitude is used";
    }
    return "";
}

}  // namespace engine
