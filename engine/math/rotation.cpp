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

Quat QuatFromEuler(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, VEC3_UP) * glm::angleAxis(r.x, VEC3_RIGHT) *
           glm::angleAxis(r.z, VEC3_FORWARD);
}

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
    const float length = glm::length(forward);
    if (length < 1e-6f) {
        return QUAT_IDENTITY;
    }
    const Vec3 f = forward / length;
    Vec3 right = glm::cross(up, f);
    if (glm::length(right) < 1e-6f) {
        // Up is parallel to forward: any perpendicular up will do.
        right = glm::cross(std::abs(f.y) < 0.9f ? VEC3_UP : VEC3_FORWARD, f);
    }
    right = glm::normalize(right);
    const Vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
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
