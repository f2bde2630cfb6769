// A box collider: `size` (full edge lengths, local units) around the collider's centre, along the
// node's own axes. It becomes an oriented box in the world, scaled by the node's lossy scale.
// Negative sizes are used as their magnitude (authored ones are reported once in the log).
#pragma once

#include <string_view>

#include "engine/collision/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    static constexpr std::string_view TYPE_NAME = "BoxCollider";

    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    template <class V>
    void VisitFields(V& v) {
        VisitColliderFields(v);
        v("size", _size);
    }

    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size) { _size = size; }

    void ComputeWorldShape(WorldShape& shape) const override;

protected:
    const char* CheckSettings() const override;

private:
    Vec3 _size{1.0f};
};

}  // namespace engine
