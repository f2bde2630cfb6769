// A sphere collider: `radius` (local units) around the collider's centre. The world radius is
// scaled by the largest axis of the node's lossy scale, so the sphere always covers the node's
// scaled extent. A negative radius is used as its magnitude (an authored one is reported once).
#pragma once

#include <string_view>

#include "engine/collision/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    static constexpr std::string_view TYPE_NAME = "SphereCollider";

    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    template <class V>
    void VisitFields(V& v) {
        VisitColliderFields(v);
        v("radius", _radius);
    }

    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }

    void ComputeWorldShape(WorldShape& shape) const override;

protected:
    const char* CheckSettings() const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
