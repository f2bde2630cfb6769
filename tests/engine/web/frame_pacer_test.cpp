// Frame pacing on the browser's animation frames: the target rate kept on faster displays, the
// real duration of each frame, clamped, and a fresh start after a pause.
#include "engine/web/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/screen.h"

namespace {

using engine::FramePacer;

// Ticks at `hertz` for `callbacks` callbacks; the durations of the frames that ran.
std::vector<float> Ticks(FramePacer& pacer, double hertz, int callbacks, int target,
                         double start = 1000.0) {
    std::vector<float> frames;
    for (int i = 0; i < callbacks; ++i) {
        if (const auto seconds = pacer.Tick(start + i * 1000.0 / hertz, target)) {
            frames.push_back(*seconds);
        }
    }
    return frames;
}

TEST(FramePacerTest, TheFirstFrameCountsOneNominalFrame) {
    FramePacer pacer;
    EXPECT_FLOAT_EQ(*pacer.Tick(5000.0, 60), 1.0f / 60.0f);
    FramePacer thirty;
    EXPECT_FLOAT_EQ(*thirty.Tick(5000.0, 30), 1.0f / 30.0f);
}

TEST(FramePacerTest, EveryCallbackRunsAFrameAtTheTargetRate) {
    FramePacer pacer;
    const std::vector<float> frames = Ticks(pacer, 60.0, 61, 60);
    ASSERT_EQ(frames.size(), 61u);
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_NEAR(frames[i], 1.0f / 60.0f, 1e-5f);
    }
}

TEST(FramePacerTest, AFasterDisplayKeepsTheTargetRate) {
    FramePacer pacer;
    // One second of a 120 Hz display at the platform's default (60): 60 frames of 1/60 s.
    const std::vector<float> frames =
        Ticks(pacer, 120.0, 121, engine::Screen::PLATFORM_DEFAULT_FRAME_RATE);
    EXPECT_EQ(frames.size(), 61u);
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_NEAR(frames[i], 1.0f / 60.0f, 1e-5f);
    }
    // A game asking for 30 on a 60 Hz display: every other callback.
    FramePacer thirty;
    EXPECT_EQ(Ticks(thirty, 60.0, 61, 30).size(), 31u);
}

TEST(FramePacerTest, JitterAroundTheDisplayPeriodDropsNoFrame) {
    FramePacer pacer;
    ASSERT_TRUE(pacer.Tick(0.0, 60));
    double now = 0.0;
    for (int i = 0; i < 100; ++i) {
        now += i % 2 == 0 ? 15.2 : 18.1;
        EXPECT_TRUE(pacer.Tick(now, 60)) << "callback " << i;
    }
}

TEST(FramePacerTest, AStallIsClampedAndAPauseStartsAfresh) {
    FramePacer pacer;
    ASSERT_TRUE(pacer.Tick(0.0, 60));
    EXPECT_FLOAT_EQ(*pacer.Tick(3000.0, 60), FramePacer::MAX_FRAME_SECONDS);
    EXPECT_NEAR(*pacer.Tick(3050.0, 60), 0.05f, 1e-5f);
    pacer.Restart();
    EXPECT_FLOAT_EQ(*pacer.Tick(90000.0, 60), 1.0f / 60.0f);
    EXPECT_NEAR(*pacer.Tick(90000.0 + 1000.0 / 60.0, 60), 1.0f / 60.0f, 1e-5f);
}

}  // namespace
