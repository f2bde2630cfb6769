// Rotation helpers with the engine's conventions: Euler angles in degrees, applied z first, then
// x, then y (roll, pitch, yaw); a look rotation turns +z to the given forward with +y as near to
// the given up as it can be.
#pragma once

#include "engine/math/types.h"

namespace engine {

Quat QuatFromEuler(Vec3 degrees);
// Angles in [0, 360) that QuatFromEuler turns back into the same rotation.
Vec3 EulerFromQuat(Quat rotation);
// Identity for a zero forward; any up that is parallel to forward is replaced by another axis.
Quat LookRotation(Vec3 forward, Vec3 up = VEC3_UP);
// The angle between two rotations, in degrees, in [0, 180].
float AngleBetween(Quat a, Quat b);
// Turns `from` towards `to` by at most `maxDegrees` (a negative step turns away).
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

}  // namespace engine
