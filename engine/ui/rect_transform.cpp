// RectTransform: a rectangle from anchors, pivot, position and size delta.
#include "engine/ui/rect_transform.h"

namespace engine {

UiRect RectTransform::RectIn(const UiRect& parentRect) const {
    const Vec2 parentSize = parentRect.Size();
    const Vec2 size = (_anchorMax - _anchorMin) * parentSize + _sizeDelta;
    const Vec2 anchorAtPivot = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    const Vec2 pivotPoint = parentRect.min + anchorAtPivot * parentSize + _anchoredPosition;
    const Vec2 min = pivotPoint - size * _pivot;
    return {min, min + size};
}

}  // namespace engine
