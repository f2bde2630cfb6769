// Arranges the children of its node in a row (HorizontalLayoutGroup, left to right) or a column
// (VerticalLayoutGroup, top to bottom), in sibling order, `spacing` canvas units apart, inside
// the group's rectangle less its padding. Only active children with a RectTransform take part.
//
// Children keep their own size (their sizeDelta, or the content size of a child that is itself a
// fitting group); the group drives their anchors to its top-left corner and sets their anchored
// position. `childAlignment` places the block of children when it is smaller than the padded
// area (on the main axis) and each child across it (on the other axis).
//
// Fit: with fitWidth / fitHeight the group's own size on that axis becomes its content size
// (children, spacing and padding), by setting its sizeDelta; its pivot stays where its anchors
// put it, so a group pivoted at its top grows downwards.
//
// The work happens in the layout pass (UiLayout): sizes are measured from the leaves up, then
// rectangles are placed from the canvas down.
#pragma once

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_alignment.h"
#include "engine/ui/ui_padding.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class RectTransform;
class SceneNode;

class LayoutGroup : public Component {
public:
    template <class V>
    void VisitFields(V& v) {
        v("padding", _padding);
        v("spacing", _spacing);
        v("childAlignment", _childAlignment);
        v("fitWidth", _fitWidth);
        v("fitHeight", _fitHeight);
    }

    bool IsVertical() const { return _vertical; }

    const UiPadding& Padding() const { return _padding; }
    void SetPadding(const UiPadding& padding) { _padding = padding; }
    // Canvas units between neighbouring children (negative overlaps them).
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    UiAlignment ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(UiAlignment alignment) { _childAlignment = alignment; }
    bool FitWidth() const { return _fitWidth; }
    bool FitHeight() const { return _fitHeight; }
    void SetFitContent(bool fitWidth, bool fitHeight) {
        _fitWidth = fitWidth;
        _fitHeight = fitHeight;
    }

    // The size the children need, padding included (canvas units), from the last layout pass.
    Vec2 ContentSize() const { return _contentSize; }

    // The size a child takes in a group: its sizeDelta, replaced on fitted axes by the content
    // size of its own active fitting group.
    static Vec2 LayoutSizeOf(const RectTransform& child);
    // The group of `node` that lays out its children: enabled, on an active node, or null.
    static LayoutGroup* ActiveGroupOf(const SceneNode& node);

    // Layout-pass steps (UiLayout calls them): the content size from the children's layout
    // sizes; then the group's own fitted size inside `parentRect`; then, once the group's
    // rectangle is known, the children's placement.
    void MeasureContent();
    void FitSize(RectTransform& own, const UiRect& parentRect) const;
    void ArrangeChildren(const UiRect& rect) const;

protected:
    explicit LayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    bool _vertical;
    UiPadding _padding;
    float _spacing = 0.0f;
    UiAlignment _childAlignment = UiAlignment::UpperLeft;
    bool _fitWidth = false;
    bool _fitHeight = false;
    Vec2 _contentSize{0.0f};
};

}  // namespace engine
