// UiLayout: measuring and placing the rectangles of a canvas.
#include "engine/ui/ui_layout.h"

#include "engine/scene/scene_node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Lays out a tree in two walks: content sizes are measured from the leaves up, then rectangles are
// placed from the root down, since a fitted parent needs its children's sizes and a child needs
// its parent's final rectangle. Inactive or dying branches are skipped in both walks, so their
// rectangles keep the values of an earlier pass.
bool TakesPart(const SceneNode& node) {
    return node.ActiveInHierarchy() && !node.IsBeingDestroyed();
}

}  // namespace

void UiLayout::LayoutCanvas(Canvas& canvas, Vec2 screenSize) {
    SceneNode& root = canvas.Node();
    if (!TakesPart(root)) {
        return;
    }
    Measure(root);
    if (!canvas.IsScreenSpace()) {
        canvas._lastScaleFactor = 1.0f;
        // A world-space canvas is sized by its own RectTransform, around the node's origin.
        Place(root, UiRect{}, 1.0f, false);
        return;
    }
    const float scale = canvas.ScaleFactor(screenSize);
    canvas._lastScaleFactor = scale;
    // Canvas units are pixels divided by the scale: a 1080 x 1920 screen at scale 2 gives a canvas
    // of 540 x 960.
    const UiRect rect{Vec2(0.0f), screenSize / scale};
    if (RectTransform* own = root.GetComponent<RectTransform>()) {
        // The root's anchors and sizeDelta are not consulted and its group does not fit it,
        // because a screen-space canvas covers the screen.
        own->SetComputedRects(rect, UiRect{Vec2(0.0f), screenSize});
        if (LayoutGroup* group = LayoutGroup::ActiveGroupOf(root)) {
            group->ArrangeChildren(rect);
        }
    }
    PlaceChildren(root, rect, scale, true);
}

void UiLayout::LayoutSubtree(SceneNode& node, const UiRect& parentRect, float scale,
                             bool screenSpace) {
    if (!TakesPart(node)) {
        return;
    }
    Measure(node);
    Place(node, parentRect, scale, screenSpace);
}

void UiLayout::Measure(SceneNode& node) {
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        SceneNode& child = node.Child(i);
        if (TakesPart(child)) {
            Measure(child);
        }
    }
    // Comes after the loop because MeasureContent reads the content sizes of nested fitting
    // groups.
    if (LayoutGroup* group = LayoutGroup::ActiveGroupOf(node)) {
        group->MeasureContent();
    }
}

void UiLayout::Place(SceneNode& node, const UiRect& parentRect, float scale, bool screenSpace) {
    UiRect rect = parentRect;
    // A node without a RectTransform passes its parent's rectangle on to its children.
    if (RectTransform* own = node.GetComponent<RectTransform>()) {
        LayoutGroup* group = LayoutGroup::ActiveGroupOf(node);
        if (group != nullptr) {
            // The order matters: FitSize changes the sizeDelta that RectIn reads next, and
            // ArrangeChildren needs the resulting rectangle and must set the children's anchors
            // and positions before PlaceChildren computes their rectangles.
            group->FitSize(*own, parentRect);
        }
        rect = own->RectIn(parentRect);
        own->SetComputedRects(rect, screenSpace ? rect.Scaled(scale) : UiRect{});
        if (group != nullptr) {
            group->ArrangeChildren(rect);
        }
    }
    PlaceChildren(node, rect, scale, screenSpace);
}

void UiLayout::PlaceChildren(SceneNode& node, const UiRect& rect, float scale, bool screenSpace) {
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        SceneNode& child = node.Child(i);
        if (TakesPart(child)) {
            Place(child, rect, scale, screenSpace);
        }
    }
}

}  // namespace engine
