// What the renderer culls with: the view's frustum as six planes, tested against a mesh's
// bounding sphere or the sphere around a caster and its planar shadow on the ground; and the
// fog, beyond whose end things show in the fog's colour alone.
#pragma once

#include <algorithm>
#include <array>

#include <glm/geometric.hpp>

#include "engine/math/types.h"

namespace engine {

// Each plane is (normal, distance) with the inside positive.
using Frustum = std::array<Vec4, 6>;

inline Frustum FrustumOf(const Mat4& m) {
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum planes{row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& plane : planes) {
        const float length = glm::length(Vec3(plane));
        plane /= length > 0.0f ? length : 1.0f;
    }
    return planes;
}

inline bool SphereInFrustum(const Frustum& frustum, Vec3 center, float radius) {
    for (const Vec4& plane : frustum) {
        if (glm::dot(Vec3(plane), center) + plane.w < -radius) {
            return false;
        }
    }
    return true;
}

struct Sphere {
    Vec3 center{0.0f};
    float radius = 0.0f;
};

// A sphere that holds a caster in the sphere (`center`, `radius`) and its planar shadow on the
// ground; `lightDirection` is the way the light travels (y < 0).
inline Sphere ShadowSphere(Vec3 center, float radius, Vec3 lightDirection) {
    const float height = std::max(center.y, 0.0f);
    const Vec3 onGround =
        Vec3(center.x, 0.0f, center.z) - lightDirection * (height / lightDirection.y);
    const Vec3 middle = (center + Vec3(onGround.x, 0.0f, onGround.z)) * 0.5f;
    const float reach = radius * (1.0f + 1.0f / -lightDirection.y) + glm::distance(center, middle);
    return {middle, reach};
}

// Beyond the fog's end a mesh shows in the fog's colour alone and a shadow not at all. Below the
// horizon (lower than the camera) the background is the sky's horizon colour; where the fog has
// that colour too, a mesh there beyond the fog's end cannot be told from what is behind it (also
// beyond, or the background), so leaving it out draws the same picture.
struct FogCutoff {
    // Distances from the camera past which the fog is total, with a margin for rounding; none
    // without fog.
    float beyond = -1.0f;
    Vec3 camera{0.0f};
    // The fog's colour is the horizon's.
    bool hidesMeshes = false;

    static FogCutoff Of(float fogStart, float fogEnd, Vec3 camera, bool fogIsHorizonColor) {
        FogCutoff cutoff;
        if (fogEnd > fogStart) {
            cutoff.beyond = fogEnd + 0.01f * (fogEnd - fogStart) + 1.0f;
            cutoff.camera = camera;
            cutoff.hidesMeshes = fogIsHorizonColor;
        }
        return cutoff;
    }
    bool Beyond(const Sphere& sphere) const {
        return beyond > 0.0f && glm::distance(sphere.center, camera) - sphere.radius > beyond;
    }
    bool HidesMesh(const Sphere& mesh) const {
        return hidesMeshes && mesh.center.y + mesh.radius < camera.y && Beyond(mesh);
    }
    bool HidesShadow(const Sphere& shadow) const { return Beyond(shadow); }
};

}  // namespace engine
