// A collider's shape placed in the world, and the geometric tests the collision world runs on it:
// overlap of two shapes (separating axes for box against box), the world bounding box used by the
// broad phase, and a ray against one shape. All values are world units.
#pragma once

#include <cstdint>

#include "engine/math/bounds.h"
#include "engine/math/ray.h"
#include "engine/math/types.h"

namespace engine {

struct WorldShape {
    enum class Kind : uint8_t { Box, Sphere };

    Kind kind = Kind::Sphere;
    Vec3 center{0.0f};
    // Box only: unit axes of the box (its node's right, up and forward) and half its size along
    // each of them.
    Vec3 axes[3] = {VEC3_RIGHT, VEC3_UP, VEC3_FORWARD};
    Vec3 halfExtents{0.0f};
    // Sphere only.
    float radius = 0.0f;

    static WorldShape Box(Vec3 center, const Vec3 (&axes)[3], Vec3 halfExtents);
    static WorldShape Sphere(Vec3 center, float radius);
};

// The smallest axis-aligned box around the shape.
Bounds ShapeBounds(const WorldShape& shape);

// True when the shapes touch or overlap.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// The nearest point where `ray` (unit direction) enters `shape` within `maxDistance`: its distance
// along the ray and the outward surface normal there. A ray that starts inside the shape does not
// hit it (a camera inside a large trigger volume must still reach what lies beyond).
bool RaycastShape(const WorldShape& shape, const Ray& ray, float maxDistance, float& distance,
                  Vec3& normal);

}  // namespace engine
