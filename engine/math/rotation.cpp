#include "engine/math/rotation.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // fmod can give 360 back for tiny negatives after the addition.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Vec3 EulerFromQuat(Quat rotation) {
    // With R = Ry * Rx * Rz: m12 = -sin(x), m02 / m22 give y, m10 / m11 give z (row, column).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&m](int row, int column) { return m[column][row]; };
    const float sinX = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; keep it all in yaw.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    // Called for every object that faces along its path each frame, so it builds the basis with
    // reciprocal square roots and converts it to a quaternion directly (Shepperd's method).
    const float lengthSquared = glm::dot(forward, forward);
    if (lengthSquared < 1e-12f) {
        return QUAT_IDENTITY;
    }
    const Vec3 f = forward * glm::inversesqrt(lengthSquared);
    Vec3 right = glm::cross(up, f);
    float rightSquared = glm::dot(right, right);
    if (rightSquared < 1e-12f) {
        // Up is parallel to forward: any perpendicular up will do.
        right = glm::cross(std::abs(f.y) < 0.9f ? VEC3_UP : VEC3_FORWARD, f);
        rightSquared = glm::dot(right, right);
    }
    const Vec3 r = right * glm::inversesqrt(rightSquared);
    const Vec3 u = glm::cross(f, r);
    // Columns r, u, f of the rotation matrix: m[column][row].
    const float trace = r.x + u.y + f.z;
    Quat q;
    if (trace > 0.0f) {
        const float s = 0.5f * glm::inversesqrt(trace + 1.0f);
        q = Quat(0.25f / s, (u.z - f.y) * s, (f.x - r.z) * s, (r.y - u.x) * s);
    } else if (r.x > u.y && r.x > f.z) {
        const float s = 0.5f * glm::inversesqrt(1.0f + r.x - u.y - f.z);
        q = Quat((u.z - f.y) * s, 0.25f / s, (u.x + r.y) * s, (f.x + r.z) * s);
    } else if (u.y > f.z) {
        const float s = 0.5f * glm::inversesqrt(1.0f + u.y - r.x - f.z);
        q = Quat((f.x - r.z) * s, (u.x + r.y) * s, 0.25f / s, (f.y + u.z) * s);
    } else {
        const float s = 0.5f * glm::inversesqrt(1.0f + f.z - r.x - u.y);
        q = Quat((r.y - u.x) * s, (f.x + r.z) * s, (f.y + u.z) * s, 0.25f / s);
    }
    return q;
}

float AngleBetween(Quat a, Quat b) {
    // atan2 of the relative rotation stays precise for tiny angles, where acos of a dot
    // product near 1 loses most of its digits.
    const Quat relative = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    const float sine = glm::length(Vec3(relative.x, relative.y, relative.z));
    return glm::degrees(2.0f * std::atan2(sine, std::abs(relative.w)));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    if (angle < 1e-4f) {
        return to;
    }
    const float t = std::min(1.0f, maxDegrees / angle);
    // slerp takes the shortest way; a negative t turns away from the target.
    return glm::normalize(glm::slerp(from, to, t));
}

}  // namespace engine
