// Rotation helpers with the engine's conventions: Euler angles in degrees, applied z first, then
// x, then y (roll, pitch, yaw); a look rotation turns +z to the given forward with +y as near to
// the given up as it can be.
#pragma once

#include <cmath>

#include "engine/math/types.h"

namespace engine {

// Ry * Rx * Rz multiplied out from the three half-angle quaternions; inline, as animators and
// tweens turn thousands of Euler angles into rotations a frame.
// Most authored rotations turn about one or two axes: a zero angle's sine and cosine are known
// (sin(-0) is -0, as the library gives it).
inline void SineAndCosine(float angle, float& sine, float& cosine) {
    if (angle == 0.0f) {
        sine = angle;
        cosine = 1.0f;
    } else {
        sine = std::sin(angle);
        cosine = std::cos(angle);
    }
}

inline Quat QuatFromEuler(Vec3 degrees) {
    const Vec3 half = glm::radians(degrees) * 0.5f;
    float cx, sx, cy, sy, cz, sz;
    SineAndCosine(half.x, sx, cx);
    SineAndCosine(half.y, sy, cy);
    SineAndCosine(half.z, sz, cz);
    return Quat(cx * cy * cz + sx * sy * sz, cy * sx * cz + cx * sy * sz,
                cx * sy * cz - cy * sx * sz, cx * cy * sz - sx * sy * cz);
}
// Angles in [0, 360) that QuatFromEuler turns back into the same rotation.
Vec3 EulerFromQuat(Quat rotation);
// Identity for a zero forward; any up that is parallel to forward is replaced by another axis.
Quat LookRotation(Vec3 forward, Vec3 up = VEC3_UP);
// The angle between two rotations, in degrees, in [0, 180].
float AngleBetween(Quat a, Quat b);
// Turns `from` towards `to` by at most `maxDegrees` (a negative step turns away).
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

}  // namespace engine
