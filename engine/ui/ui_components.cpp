// The user interface's component types, for authored data.
#include "engine/ui/ui_components.h"

#include "engine/data/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_animation.h"
#include "engine/ui/text_label.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine {

// Makes each concrete component type of the user interface known to the given registry, one call
// per type. The bases LayoutGroup and UiElement are absent because they have protected
// constructors and no TYPE_NAME. A new component that authored data should use needs its own line
// here.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<CanvasScaler>();
    registry.Register<CanvasGroup>();
    registry.Register<RectTransform>();
    registry.Register<HorizontalLayoutGroup>();
    registry.Register<VerticalLayoutGroup>();
    registry.Register<Image>();
    registry.Register<TextLabel>();
    registry.Register<Button>();
    registry.Register<TextAnimation>();
}

}  // namespace engine
