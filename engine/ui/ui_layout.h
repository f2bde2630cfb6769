// The layout pass over one canvas: first the content sizes of layout groups, measured from the
// leaves up; then every RectTransform's rectangle, placed from the canvas down (a fitting group
// takes its size, then arranges its children, before they are placed). Inactive nodes and their
// subtrees are skipped and keep their last rectangles. Allocates nothing.
#pragma once

#include "engine/math/types.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class SceneNode;

class UiLayout {
public:
    // Lays out `canvas` (outermost) and everything below it for a screen of `screenSize` pixels.
    // A screen-space canvas covers the screen: screen / scaleFactor canvas units.
    static void LayoutCanvas(Canvas& canvas, Vec2 screenSize);

    // Lays out `node` and its subtree inside `parentRect` (canvas units); screen rectangles are
    // the canvas rectangles times `scale`, or empty when `screenSpace` is false.
    static void LayoutSubtree(SceneNode& node, const UiRect& parentRect, float scale,
                              bool screenSpace);

private:
    static void Measure(SceneNode& node);
    static void Place(SceneNode& node, const UiRect& parentRect, float scale, bool screenSpace);
    static void PlaceChildren(SceneNode& node, const UiRect& rect, float scale, bool screenSpace);
};

}  // namespace engine
