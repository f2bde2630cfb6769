// Steady-state frames of Input and ScriptedFinger allocate nothing: counted through replaced
// global allocation functions (they only count, and allocate as usual; this test executable is
// the only one that uses them).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/input/input.h"
#include "engine/input/scripted_finger.h"

namespace {

std::atomic<uint64_t> allocationCount{0};

void* CountedAllocation(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return CountedAllocation(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocation(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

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
    const uint64_t before = allocationCount.load();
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
    EXPECT_EQ(allocationCount.load() - before, 0u);
    EXPECT_TRUE(swiper.IsFinished());
}

}  // namespace
