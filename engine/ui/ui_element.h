// Base of the visible user-interface pieces (Image, TextLabel): a colour, and whether the element
// takes pointer hits (raycastTarget). An element is hit where the screen rectangle of the
// RectTransform beside it contains the point; an element without one is never hit.
#pragma once

#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class RectTransform;

class UiElement : public Component {
public:
    // RGBA, each 0..1.
    Vec4 Color() const { return _color; }
    void SetColor(Vec4 color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool raycastTarget) { _raycastTarget = raycastTarget; }

    // The RectTransform beside the element, or null.
    RectTransform* GetRectTransform() const;

protected:
    explicit UiElement(bool raycastTarget) : _raycastTarget(raycastTarget) {}

    Vec4 _color{1.0f};
    bool _raycastTarget;
};

}  // namespace engine
