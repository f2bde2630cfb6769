// Steady-state interface frames allocate nothing: layout of groups, running text animations, hit
// tests and button presses (counted by the shared counting allocator).
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/ui/button.h"
#include "engine/ui/text_animation.h"
#include "engine/ui/text_label.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/fixtures/allocation_counter.h"

namespace {

using engine::Button;
using engine::SceneNode;
using engine::TextAnimation;
using engine::TextLabel;

// Twenty rows in a fitted column each run a long text animation, and the top row is also a button.
// After a few warm-up frames, the allocation counter is read before and after sixty frames of
// stepping, hit testing and pressing, and must not have moved.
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
        // At 100 seconds each, all three kinds are still running when the measured second ends.
        if (i % 3 == 0) {
            animation.Scramble("Upgrade the paint shop", 100.0f);
        } else if (i % 3 == 1) {
            animation.Count("Income: $", 0, 9'000'000'000'000'000'000, 100.0f);
        } else {
            animation.Type("Cars made: 12,345", 100.0f);
        }
    }
    // Whatever the first layout and the first frames allocate falls before the baseline.
    Steps(3);

    const uint64_t before = fixtures::AllocationCount();
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        ui.HitTest({200, 300});
        // Twenty rows of 40 make the list 800 high, so y = 790 lies in the top row, 760 to 800,
        // which has the button. Pressing and releasing within one frame frees each pointer id
        // before it comes round again.
        ui.PointerDown(frame % 3, {200, 790});
        ui.PointerUp(frame % 3, {200, 790});
    }
    EXPECT_EQ(fixtures::AllocationCount() - before, 0u);
    EXPECT_EQ(clicks, 60) << "the presses reached the button";
}

}  // namespace
