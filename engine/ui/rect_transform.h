// The rectangle of a user-interface node, placed relative to the rectangle of its parent (the
// nearest ancestor with a RectTransform, or the canvas). Sits beside the node's transform; the
// screen-space layout does not use the node's position, rotation or scale (the renderer may apply
// the node's scale about the pivot for effects such as a pressed button shrinking).
//
// Placement, in canvas units (origin bottom-left, y up):
//   anchorMin / anchorMax  corners of the anchor box, as fractions of the parent rectangle
//                          (equal: a point; different: the rectangle stretches with the parent)
//   sizeDelta              the size minus the anchor box's size (the size itself for point anchors)
//   pivot                  the point of the rectangle, as fractions of its size, that is placed
//   anchoredPosition       the pivot's offset from the anchor box's point at the same fractions
// so  size = (anchorMax - anchorMin) * parentSize + sizeDelta  and
//     min  = parentMin + lerp(anchorMin, anchorMax, pivot) * parentSize + anchoredPosition
//            - size * pivot.
//
// Computed rectangles are written by each layout pass (UiSystem::Update, RebuildLayout and
// LayoutRebuilder::ForceRebuildLayoutImmediate); between passes they keep the last pass' values.
// The canvas' own RectTransform is driven by the canvas (the whole screen for screen-space ones),
// and the children of a layout group are driven by the group.
#pragma once

#include <string_view>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class RectTransform : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "RectTransform";

    template <class V>
    void VisitFields(V& v) {
        v("anchorMin", _anchorMin);
        v("anchorMax", _anchorMax);
        v("pivot", _pivot);
        v("anchoredPosition", _anchoredPosition);
        v("sizeDelta", _sizeDelta);
    }

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
        _anchorMin = anchorMin;
        _anchorMax = anchorMax;
    }
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot) { _pivot = pivot; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 position) { _anchoredPosition = position; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 sizeDelta) { _sizeDelta = sizeDelta; }

    // The rectangle these settings give inside `parentRect` (canvas units).
    UiRect RectIn(const UiRect& parentRect) const;

    // Results of the last layout pass: the rectangle in canvas units, and in screen pixels
    // (canvas units times the canvas' scale factor; empty in world-space canvases).
    const UiRect& Rect() const { return _rect; }
    const UiRect& ScreenRect() const { return _screenRect; }

    // Called by the layout pass.
    void SetComputedRects(const UiRect& rect, const UiRect& screenRect) {
        _rect = rect;
        _screenRect = screenRect;
    }

private:
    Vec2 _anchorMin{0.5f};
    Vec2 _anchorMax{0.5f};
    Vec2 _pivot{0.5f};
    Vec2 _anchoredPosition{0.0f};
    Vec2 _sizeDelta{100.0f};
    UiRect _rect;
    UiRect _screenRect;
};

}  // namespace engine
