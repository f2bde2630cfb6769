// Rectangles from anchors, pivot, anchored position and size delta, and down a hierarchy.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::RectTransform;
using engine::SceneNode;
using engine::UiRect;
using engine::Vec2;
using fixtures::ExpectRect;

// Checks rectangle placement first as pure arithmetic, then through a node tree. The table test
// feeds a parent rectangle to `RectIn` on a `RectTransform` that belongs to no node, so no scene
// or frame is involved. The hierarchy test builds nested nodes and lets `Step` pass rectangles
// from parent to child before reading the stored `Rect`. Expected corners have y growing upwards,
// with the parent's minimum at its bottom left.
struct RectCase {
    const char* name;
    UiRect parent;
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pivot;
    Vec2 anchoredPosition;
    Vec2 sizeDelta;
    Vec2 expectedMin;
    Vec2 expectedMax;
};

TEST(RectTransformTest, RectFromAnchorsAndPivot) {
    const UiRect screen{{0, 0}, {1000, 2000}};
    // Size is the anchor span plus the size delta. The pivot sits at its own fraction of the
    // anchor span, shifted by the anchored position. For "stretched, moved off centre" the anchors
    // span x 250..750 and y 0..1000, so the size is 500 x 1000. The centre (500, 500) moves to
    // (530, 490), and taking off half the size gives a minimum of (280, -10). Nothing clamps the
    // result to the parent.
    const RectCase cases[] = {
        {"centred point",
         screen,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {450, 950},
         {550, 1050}},
        {"centred, pivot bottom-left, moved",
         screen,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {10, 20},
         {100, 100},
         {510, 1020},
         {610, 1120}},
        {"top-left corner",
         screen,
         {0, 1},
         {0, 1},
         {0, 1},
         {10, -10},
         {200, 100},
         {10, 1890},
         {210, 1990}},
        {"bottom-right corner",
         screen,
         {1, 0},
         {1, 0},
         {1, 0},
         {-5, 5},
         {50, 50},
         {945, 5},
         {995, 55}},
        {"stretched with a margin",
         screen,
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {10, 20},
         {990, 1980}},
        {"top bar stretched across",
         screen,
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 100},
         {0, 1900},
         {1000, 2000}},
        {"stretched, moved off centre",
         screen,
         {0.25f, 0},
         {0.75f, 0.5f},
         {0.5f, 0.5f},
         {30, -10},
         {0, 0},
         {280, -10},
         {780, 990}},
        {"inside an offset parent",
         {{100, 200}, {300, 400}},
         {0.25f, 0.5f},
         {0.25f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {20, 20},
         {140, 290},
         {160, 310}},
    };
    for (const RectCase& c : cases) {
        // `ExpectRect` reports failures from inside the helper, so the trace is what tells which
        // row failed.
        SCOPED_TRACE(c.name);
        // A new transform for each row keeps one case's values out of the next.
        RectTransform rect;
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetAnchoredPosition(c.anchoredPosition);
        rect.SetSizeDelta(c.sizeDelta);
        ExpectRect(rect.RectIn(c.parent), c.expectedMin, c.expectedMax);
    }
}

class RectHierarchyTest : public fixtures::UiFixture {};

TEST_F(RectHierarchyTest, ChildrenPlaceInsideTheNearestRectAbove) {
    SceneNode& canvas = MakeCanvas("hud");
    RectTransform& panel = MakeRect(canvas, "panel", {100, 100}, {400, 600});
    // A grouping node without a RectTransform passes the panel's rectangle through.
    SceneNode& group = scene.CreateNode("group", &panel.Node());
    SceneNode& fill = scene.CreateNode("fill", &group);
    auto& stretched = fill.AddComponent<RectTransform>();
    stretched.SetAnchors({0, 0}, {1, 1});
    // The negative delta shrinks the stretched rectangle by 20 on each axis. With the pivot left
    // at its default, that comes off as 10 on each side: 100..500 becomes 110..490.
    stretched.SetSizeDelta({-20, -20});
    RectTransform& badge = MakeRect(fill, "badge", {5, 5}, {10, 10});
    Step();

    ExpectRect(panel.Rect(), {100, 100}, {500, 700});
    ExpectRect(stretched.Rect(), {110, 110}, {490, 690});
    // The offset of 5 counts from the fill's corner at 110, not from the panel's at 100.
    ExpectRect(badge.Rect(), {115, 115}, {125, 125});

    // Moving the panel carries its whole subtree in the next pass.
    panel.SetAnchoredPosition({0, 0});
    // `Rect` holds the result of the last pass, so the move shows in the badge after this step: 0
    // + 10 + 5 = 15.
    Step();
    ExpectRect(badge.Rect(), {15, 15}, {25, 25});
}

}  // namespace
