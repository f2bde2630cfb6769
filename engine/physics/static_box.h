// A static box for the physics mode (a ramp, a wall, a platform): `size` full extents centred on
// `center`, both in the node's local space and scaled by the node's scale.
#pragma once

#include <string_view>

#include "engine/math/types.h"
#include "engine/physics/static_collider.h"

namespace engine {

class StaticBox : public StaticCollider {
public:
    static constexpr std::string_view TYPE_NAME = "StaticBox";

    template <class V>
    void VisitFields(V& v) {
        v("size", _size);
        v("center", _center);
        v("friction", _friction);
        v("restitution", _restitution);
    }

    // Taken when the component is enabled.
    void SetBox(Vec3 size, Vec3 center) {
        _size = size;
        _center = center;
    }

protected:
    Shape GetShape() const override;
    std::string_view TypeName() const override { return TYPE_NAME; }

private:
    Vec3 _size{1.0f};
    Vec3 _center{0.0f};
};

}  // namespace engine
