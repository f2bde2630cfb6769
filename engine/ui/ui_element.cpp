// UiElement: the rectangle an element is hit in.
#include "engine/ui/ui_element.h"

#include "engine/scene/scene_node.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* UiElement::GetRectTransform() const {
    return Node().GetComponent<RectTransform>();
}

}  // namespace engine
