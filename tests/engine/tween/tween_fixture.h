// An engine for tween tests, advanced frame by frame through the real frame loop.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/math/types.h"
#include "tests/fixtures/engine_fixture.h"
#include "tests/fixtures/expect_vec.h"
#include "tests/fixtures/scene_fixture.h"

namespace fixtures {

inline constexpr float FRAME = 1.0f / 60.0f;

class TweenFixture : public ::testing::Test, public EngineFixture {
protected:
    // One frame that lasted `seconds`.
    void Step(float seconds = FRAME) { EngineFixture::Step(1, seconds); }
    void Steps(int count, float seconds = FRAME) { EngineFixture::Step(count, seconds); }
    // Frames of FRAME seconds until `seconds` have passed (rounded to whole frames).
    void Run(float seconds) { StepSeconds(seconds); }
};

// Rotations compared as quaternions (either sign): 1e-4 is about a hundredth of a degree.
inline void ExpectSameRotation(engine::Quat actual, engine::Quat expected,
                               float tolerance = 1e-4f) {
    const engine::Vec4 a(actual.x, actual.y, actual.z, actual.w);
    const engine::Vec4 e(expected.x, expected.y, expected.z, expected.w);
    EXPECT_LT(std::min(glm::length(a - e), glm::length(a + e)), tolerance)
        << "angle between them: "
        << glm::degrees(2.0f * std::acos(std::min(std::abs(glm::dot(a, e)), 1.0f)));
}

}  // namespace fixtures
