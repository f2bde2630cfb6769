// A scene and a current tween system, advanced frame by frame in the frame loop's order (tweens
// after routines, before LateUpdate and the end-of-frame destruction).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/math/types.h"
#include "engine/tween/tween_system.h"
#include "tests/fixtures/expect_vec.h"
#include "tests/fixtures/scene_fixture.h"

namespace fixtures {

inline constexpr float FRAME = 1.0f / 60.0f;

class TweenFixture : public ::testing::Test, public SceneFixture {
protected:
    TweenFixture() { tweens.MakeCurrent(); }

    void Step(float seconds = FRAME) {
        time.BeginFrame(seconds);
        scene.RunStart();
        scene.RunUpdate();
        scene.RunRoutines();
        tweens.Update(time.DeltaTime(), time.UnscaledDeltaTime());
        scene.RunLateUpdate();
        scene.FlushDestroyed();
    }

    void Steps(int count, float seconds = FRAME) {
        for (int i = 0; i < count; ++i) {
            Step(seconds);
        }
    }

    // Frames of FRAME seconds until `seconds` have passed (rounded to whole frames).
    void Run(float seconds) { Steps(static_cast<int>(std::lround(seconds / FRAME))); }

    engine::TweenSystem tweens;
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
