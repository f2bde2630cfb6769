// Steady-state interface frames allocate nothing: layout of groups, running text animations, hit
// tests and button presses. Counted through replaced global allocation functions (they only
// count, and allocate as usual; this test executable is the only one they affect).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/ui/button.h"
#include "engine/ui/text_animation.h"
#include "engine/ui/text_label.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/engine/ui/ui_fixture.h"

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

using engine::Button;
using engine::SceneNode;
using engine::TextAnimation;
using engine::TextLabel;

class UiAllocationTest : public fixtures::UiFixture {};

TEST_F(UiAllocationTest, FramesWithAnimationsAndPressesAllocateNothing) {
    int clicks = 0;
    SceneNode& canvas = MakeCanvas("hud");
    SceneNode& list = MakeRect(canvas, "list", {0, 0}, {400, 10}).Node();
    list.AddComponent<engine::VerticalLayoutGroup>().SetFitContent(false, true);
    for (int i = 0; i < 20; ++i) {
        engine::Image& row = MakeImage(list, "row", {0, 0}, {400, 40});
        row.Node().AddComponent<TextLabel>();
        if (i == 0) {
            row.Node().AddComponent<Button>().OnClick.Subscribe([&clicks] { ++clicks; });
        }
        auto& animation = row.Node().AddComponent<TextAnimation>();
        if (i % 2 == 0) {
            animation.Scramble("Upgrade the paint shop", 100.0f);
        } else {
            animation.Type("Cars made: 12,345", 100.0f);
        }
    }
    Steps(3);

    const uint64_t before = allocationCount.load();
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        ui.HitTest({200, 300});
        ui.PointerDown(frame % 3, {200, 790});
        ui.PointerUp(frame % 3, {200, 790});
    }
    EXPECT_EQ(allocationCount.load() - before, 0u);
    EXPECT_EQ(clicks, 60) << "the presses reached the button";
}

}  // namespace
