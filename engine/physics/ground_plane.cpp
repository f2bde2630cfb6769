// GroundPlane: the plane shape of the node.
#include "engine/physics/ground_plane.h"

namespace engine {

StaticCollider::Shape GroundPlane::GetShape() const {
    Shape shape;
    shape.plane = true;
    return shape;
}

}  // namespace engine
