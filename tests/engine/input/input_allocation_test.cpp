// Steady-state frames of Input and ScriptedFinger allocate nothing (counted by the shared
// counting allocator).
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/input/input.h"
#include "engine/input/scripted_finger.h"
#include "tests/fixtures/allocation_counter.h"

namespace {

using engine::Input;
using engine::ScriptedFinger;
using engine::Vec2;

TEST(InputAllocation, FramesWithTouchesComingAndGoingAllocateNothing) {
    Input input;
    ScriptedFinger swiper(1);
    ScriptedFinger tapper(2);
    for (int i = 0; i < 20; ++i) {
        swiper.Swipe({100.0f, 100.0f}, {900.0f, 1500.0f}, 0.3f).Wait(0.1f);
        tapper.Tap({500.0f, 500.0f}).Wait(0.05f);
    }
    const uint64_t before = fixtures::AllocationCount();
    for (int frame = 0; frame < 600; ++frame) {
        swiper.Feed(input, 1.0f / 60.0f);
        tapper.Feed(input, 1.0f / 60.0f);
        if (frame % 2 == 0) {
            // A click takes two frames (Began, then Ended).
            input.MouseDown({10.0f, 10.0f});
            input.MouseMove({12.0f, 14.0f});
            input.MouseUp({12.0f, 14.0f});
        }
        input.BeginFrame();
    }
    EXPECT_EQ(fixtures::AllocationCount() - before, 0u);
    EXPECT_TRUE(swiper.IsFinished());
}

}  // namespace
