// Geometry of placed collider shapes: bounds, overlap and ray tests.
#include "engine/collision/world_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

// Added to the absolute rotation terms of the box test so that nearly parallel edges (whose cross
// product is almost zero) do not make a separating axis out of rounding noise.
constexpr float PARALLEL_EPSILON = 1e-6f;

bool SpheresOverlap(const WorldShape& a, const WorldShape& b) {
    const Vec3 d = b.center - a.center;
    const float reach = a.radius + b.radius;
    return glm::dot(d, d) <= reach * reach;
}

bool BoxSphereOverlap(const WorldShape& box, const WorldShape& sphere) {
    // Squared distance from the sphere's centre to the nearest point of the box.
    const Vec3 d = sphere.center - box.center;
    float outside = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float excess = std::abs(glm::dot(d, box.axes[i])) - box.halfExtents[i];
        if (excess > 0.0f) {
            outside += excess * excess;
        }
    }
    return outside <= sphere.radius * sphere.radius;
}

// Separating-axis test of two oriented boxes: the 3 face axes of each and the 9 edge crosses.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + PARALLEL_EPSILON;
        }
    }
    const Vec3 offset = b.center - a.center;
    const float t[3] = {glm::dot(offset, a.axes[0]), glm::dot(offset, a.axes[1]),
                        glm::dot(offset, a.axes[2])};
    const Vec3& ea = a.halfExtents;
    const Vec3& eb = b.halfExtents;

    for (int i = 0; i < 3; ++i) {
        const float rb = eb.x * absR[i][0] + eb.y * absR[i][1] + eb.z * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea.x * absR[0][j] + ea.y * absR[1][j] + ea.z * absR[2][j];
        const float d = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(d) > ra + eb[j]) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float d = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(d) > ra + rb) {
                return false;
            }
        }
    }
    return true;
}

bool RaycastSphere(const WorldShape& sphere, const Ray& ray, float maxDistance, float& distance,
                   Vec3& normal) {
    const Vec3 m = ray.origin - sphere.center;
    const float b = glm::dot(m, ray.direction);
    const float c = glm::dot(m, m) - sphere.radius * sphere.radius;
    if (c <= 0.0f || b > 0.0f) {
        return false;  // starts inside, or outside and pointing away
    }
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) {
        return false;
    }
    const float t = -b - std::sqrt(discriminant);
    if (t > maxDistance) {
        return false;
    }
    distance = std::max(t, 0.0f);
    const Vec3 outward = ray.PointAt(distance) - sphere.center;
    const float length = glm::length(outward);
    normal = length > 0.0f ? outward / length : -ray.direction;
    return true;
}

// Slabs along the box's own axes; the distances along the ray are world distances because the
// axes are unit vectors.
bool RaycastBox(const WorldShape& box, const Ray& ray, float maxDistance, float& distance,
                Vec3& normal) {
    const Vec3 m = ray.origin - box.center;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    Vec3 enterNormal{0.0f};
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(m, box.axes[i]);
        const float d = glm::dot(ray.direction, box.axes[i]);
        const float h = box.halfExtents[i];
        if (std::abs(d) < 1e-12f) {
            if (std::abs(o) > h) {
                return false;  // parallel to this slab and outside it
            }
            continue;
        }
        float near = (-h - o) / d;
        float far = (h - o) / d;
        // Entering through the face that looks back at the ray.
        Vec3 faceNormal = -box.axes[i];
        if (near > far) {
            std::swap(near, far);
            faceNormal = box.axes[i];
        }
        if (near > enter) {
            enter = near;
            enterNormal = faceNormal;
        }
        exit = std::min(exit, far);
        if (enter > exit) {
            return false;
        }
    }
    if (enter < 0.0f || enter > maxDistance) {
        return false;  // starts inside (or behind), or too far
    }
    distance = enter;
    normal = enterNormal;
    return true;
}

}  // namespace

WorldShape WorldShape::Box(Vec3 center, const Vec3 (&axes)[3], Vec3 halfExtents) {
    WorldShape shape;
    shape.kind = Kind::Box;
    shape.center = center;
    shape.axes[0] = axes[0];
    shape.axes[1] = axes[1];
    shape.axes[2] = axes[2];
    shape.halfExtents = halfExtents;
    return shape;
}

WorldShape WorldShape::Sphere(Vec3 center, float radius) {
    WorldShape shape;
    shape.kind = Kind::Sphere;
    shape.center = center;
    shape.radius = radius;
    return shape;
}

Bounds ShapeBounds(const WorldShape& shape) {
    Vec3 extent;
    if (shape.kind == WorldShape::Kind::Sphere) {
        extent = Vec3(shape.radius);
    } else {
        extent = glm::abs(shape.axes[0]) * shape.halfExtents.x +
                 glm::abs(shape.axes[1]) * shape.halfExtents.y +
                 glm::abs(shape.axes[2]) * shape.halfExtents.z;
    }
    return {shape.center - extent, shape.center + extent};
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    const bool aBox = a.kind == WorldShape::Kind::Box;
    const bool bBox = b.kind == WorldShape::Kind::Box;
    if (aBox && bBox) {
        return BoxesOverlap(a, b);
    }
    if (aBox) {
        return BoxSphereOverlap(a, b);
    }
    if (bBox) {
        return BoxSphereOverlap(b, a);
    }
    return SpheresOverlap(a, b);
}

bool RaycastShape(const WorldShape& shape, const Ray& ray, float maxDistance, float& distance,
                  Vec3& normal) {
    if (shape.kind == WorldShape::Kind::Box) {
        return RaycastBox(shape, ray, maxDistance, distance, normal);
    }
    return RaycastSphere(shape, ray, maxDistance, distance, normal);
}

}  // namespace engine
