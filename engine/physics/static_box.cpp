// StaticBox: the box shape of the node.
#include "engine/physics/static_box.h"

namespace engine {

StaticCollider::Shape StaticBox::GetShape() const {
    Shape shape;
    shape.size = _size;
    shape.center = _center;
    return shape;
}

}  // namespace engine
