// Canvas groups and pointers: a group that lets raycasts through takes no touch, one that is not
// interactable keeps its buttons from pressing, and alpha alone changes neither.
#include "engine/ui/canvas_group.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Button;
using engine::CanvasGroup;
using engine::SceneNode;
using engine::UiElement;
using engine::Vec2;

constexpr Vec2 INSIDE{150, 150};

// A dialog with a button (its group on the dialog, the button a child of it) on a canvas above a
// backdrop image that covers the whole screen.
class CanvasGroupTest : public fixtures::UiFixture {
protected:
    CanvasGroupTest() {
        SceneNode& back = MakeCanvas("back", 0);
        backdrop = &MakeImage(back, "backdrop", {0, 0}, {1080, 1920});
        SceneNode& front = MakeCanvas("front", 1);
        dialog = &MakeImage(front, "dialog", {0, 0}, {500, 500}).Node();
        group = &dialog->AddComponent<CanvasGroup>();
        auto& okImage = MakeImage(*dialog, "ok", {100, 100}, {200, 100});
        ok = &okImage;
        button = &okImage.Node().AddComponent<Button>();
        button->OnClick.Subscribe([this] { ++clicks; });
        Step();
    }

    UiElement* backdrop = nullptr;
    SceneNode* dialog = nullptr;
    CanvasGroup* group = nullptr;
    UiElement* ok = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(CanvasGroupTest, GroupSettingsDecideWhoTakesTheTouch) {
    struct Case {
        const char* name;
        float alpha;
        bool interactable;
        bool blocksRaycasts;
        bool groupEnabled;
        bool landsOnButton;  // otherwise on the backdrop behind the dialog
        bool clicks;
    };
    const Case cases[] = {
        {"plain group", 1, true, true, true, true, true},
        {"invisible but blocking", 0, true, true, true, true, true},
        {"not interactable", 1, false, true, true, true, false},
        {"faded out, letting touches through", 0, true, false, true, false, false},
        {"letting touches through while visible", 1, true, false, true, false, false},
        {"disabled group has no say", 0, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        group->SetAlpha(c.alpha);
        group->SetInteractable(c.interactable);
        group->SetBlocksRaycasts(c.blocksRaycasts);
        group->SetEnabled(c.groupEnabled);
        EXPECT_EQ(ui.HitTest(INSIDE), c.landsOnButton ? ok : backdrop);
        EXPECT_TRUE(ui.PointerDown(1, INSIDE)) << "the backdrop or the dialog takes it";
        EXPECT_EQ(button->IsPressed(), c.clicks);
        ui.PointerUp(1, INSIDE);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
    }
}

TEST_F(CanvasGroupTest, AFadedOutGroupWithNothingBelowTakesNoTouch) {
    backdrop->SetRaycastTarget(false);
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);
    EXPECT_FALSE(ui.PointerDown(1, INSIDE)) << "the 3D scene gets it";
    EXPECT_FALSE(ui.IsPointerTaken(1));
}

TEST_F(CanvasGroupTest, GroupTurnedNonInteractableWhileHeldGivesNoClick) {
    ui.PointerDown(1, INSIDE);
    ASSERT_TRUE(button->IsPressed());
    group->SetInteractable(false);  // the dialog starts fading out under the finger
    ui.PointerUp(1, INSIDE);
    EXPECT_EQ(clicks, 0);
}

TEST_F(CanvasGroupTest, NestedGroupsMultiplyAndAnyOneStopsInteraction) {
    auto& inner = ok->Node().AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    inner.SetAlpha(0.4f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOn(*dialog) * CanvasGroup::AlphaOn(ok->Node()), 0.2f);
    group->SetAlpha(3.0f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOn(*dialog), 1.0f) << "alpha reads within 0..1";
    group->SetInteractable(false);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(ok->Node())) << "an outer group counts";
}

}  // namespace
