/*
 * Checks how a camera hit drives the noise gain of a virtual camera on the same node. The fixture
 * runs a real engine in fixed steps of a sixtieth of a second, and the tests read the gain between
 * those steps.
 */
#include "game/core/camera_shake.h"

#include <gtest/gtest.h>

#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class CameraShakeTest : public ::testing::Test {
protected:
    CameraShakeTest() {
        engine::SceneNode& node = engine.GetScene().CreateNode("TruckCamera");
        camera = &node.AddComponent<engine::VirtualCamera>();
        // With the gain at zero from the start, any noise seen later comes from a shake.
        camera->SetNoiseAmplitudeGain(0.0f);
        shake = &node.AddComponent<game::CameraShake>();
        // One frame runs before any hit, so the tests begin with components already in the loop.
        engine.Loop().RunFrame(FRAME);
    }

    void Seconds(float seconds) {
        // Adding a half rounds to the nearest frame count; a quotient just under 9 would otherwise
        // be cut to 8.
        engine.Loop().RunFrames(static_cast<int>(seconds / FRAME + 0.5f), FRAME);
    }

    engine::Engine engine;
    engine::VirtualCamera* camera = nullptr;
    game::CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, AHitJumpsToItsIntensityAndFadesLinearlyToExactlyZero) {
    shake->ShakeCamera(3.0f, 0.3f);
    EXPECT_FLOAT_EQ(camera->NoiseAmplitudeGain(), 3.0f) << "at once, before any frame";
    Seconds(0.15f);
    // Half the time leaves half of 3. One frame fades 3 / 18, about 0.17, so this tolerance
    // notices a single frame too many.
    EXPECT_NEAR(camera->NoiseAmplitudeGain(), 1.5f, 0.02f);
    Seconds(0.15f);
    EXPECT_EQ(camera->NoiseAmplitudeGain(), 0.0f);
    Seconds(1.0f);
    EXPECT_EQ(camera->NoiseAmplitudeGain(), 0.0f) << "stays still until the next hit";
}

TEST_F(CameraShakeTest, ASecondHitRestartsAtFullIntensityAndLength) {
    shake->ShakeCamera(3.0f, 0.3f);
    Seconds(0.1f);
    EXPECT_LT(camera->NoiseAmplitudeGain(), 3.0f);
    shake->ShakeCamera(3.0f, 0.3f);
    EXPECT_FLOAT_EQ(camera->NoiseAmplitudeGain(), 3.0f);
    Seconds(0.25f);
    EXPECT_GT(camera->NoiseAmplitudeGain(), 0.0f) << "0.3 s from the second hit, not the first";
    Seconds(0.05f);
    EXPECT_EQ(camera->NoiseAmplitudeGain(), 0.0f);
}

}  // namespace
