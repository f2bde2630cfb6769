/*
 * Checks the rotation helpers by where they send known vectors and by the angle between rotations,
 * because q and -q are the same rotation and comparing components could reject equal results. The
 * expected vectors fix the convention: +x right, +y up, +z forward, angles in degrees.
 * QuatFromEuler is held to hand-worked vectors first and then supplies inputs to later tests, so a
 * mistake in it can surface in several of them.
 */
#include "engine/math/rotation.h"

#include <gtest/gtest.h>

#include "tests/fixtures/expect_vec.h"

namespace {

using engine::Quat;
using engine::Vec3;

using fixtures::ExpectNear;

TEST(RotationTest, EulerAppliesRollThenPitchThenYaw) {
    struct Case {
        Vec3 euler;
        Vec3 input;
        Vec3 expected;
    };
    // The mixed cases tell the orders apart: for (90, 90, 0), yaw before pitch would send +z to
    // +x, which pitch leaves alone, giving (1, 0, 0).
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw turns forward to the right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll turns right to up
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch first, then yaw: still straight down
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // roll first, then yaw keeps it up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(engine::QuatFromEuler(c.euler) * c.input, c.expected);
    }
}

TEST(RotationTest, EulerRoundTripsAcrossTheRange) {
    // Pitch stops short of 90, where yaw and roll turn about the same axis. Rotations are
    // compared, not angles, since different triples can mean the same rotation.
    for (float x = -80.0f; x <= 80.0f; x += 20.0f) {
        for (float y = 0.0f; y < 360.0f; y += 45.0f) {
            for (float z = 0.0f; z < 360.0f; z += 60.0f) {
                const Quat q = engine::QuatFromEuler({x, y, z});
                const Quat back = engine::QuatFromEuler(engine::EulerFromQuat(q));
                EXPECT_LT(engine::AngleBetween(q, back), 0.01f) << x << "," << y << "," << z;
            }
        }
    }
}

TEST(RotationTest, LookRotationFacesForwardWithUpKept) {
    const Quat q = engine::LookRotation({1, 0, 1});
    ExpectNear(q * Vec3(0, 0, 1), glm::normalize(Vec3(1, 0, 1)));
    ExpectNear(q * Vec3(0, 1, 0), {0, 1, 0});
    // Straight up: any sensible up is picked instead of a broken rotation.
    ExpectNear(engine::LookRotation({0, 5, 0}) * Vec3(0, 0, 1), {0, 1, 0});
    ExpectNear(engine::LookRotation({0, 0, 0}) * Vec3(0, 0, 1), {0, 0, 1});
}

TEST(RotationTest, LookRotationHoldsForEveryDirection) {
    // A sweep over the sphere reaches every branch of the matrix-to-quaternion conversion.
    for (float pitch = -85.0f; pitch <= 85.0f; pitch += 17.0f) {
        for (float yaw = 0.0f; yaw < 360.0f; yaw += 15.0f) {
            // The length of 3 makes LookRotation cope with a direction that is not normalized.
            const Vec3 direction = engine::QuatFromEuler({pitch, yaw, 0}) * Vec3(0, 0, 3);
            const Quat q = engine::LookRotation(direction);
            SCOPED_TRACE(testing::Message() << "pitch " << pitch << " yaw " << yaw);
            EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
            ExpectNear(q * Vec3(0, 0, 1), glm::normalize(direction));
            EXPECT_NEAR((q * Vec3(1, 0, 0)).y, 0.0f, 1e-5f) << "no roll: right stays level";
            EXPECT_GT((q * Vec3(0, 1, 0)).y, 0.0f);
        }
    }
}

TEST(RotationTest, RotateTowardsStepsByAtMostTheAngle) {
    const Quat from = engine::QuatFromEuler({0, 0, 0});
    const Quat to = engine::QuatFromEuler({0, 90, 0});
    EXPECT_NEAR(engine::AngleBetween(from, engine::RotateTowards(from, to, 30.0f)), 30.0f, 1e-3f);
    // Only 90 degrees separate the two, so a step of 500 must end at the target, not swing past
    // it.
    EXPECT_NEAR(engine::AngleBetween(engine::RotateTowards(from, to, 500.0f), to), 0.0f, 1e-3f);
}

}  // namespace
