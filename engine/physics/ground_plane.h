// An infinite static ground for the physics mode: the plane through the node's origin, facing
// the node's +y. Bodies rest on it and wheels roll on it.
#pragma once

#include <string_view>

#include "engine/physics/static_collider.h"

namespace engine {

class GroundPlane : public StaticCollider {
public:
    static constexpr std::string_view TYPE_NAME = "GroundPlane";

    template <class V>
    void VisitFields(V& v) {
        v("friction", _friction);
        v("restitution", _restitution);
    }

protected:
    Shape GetShape() const override;
    std::string_view TypeName() const override { return TYPE_NAME; }
};

}  // namespace engine
