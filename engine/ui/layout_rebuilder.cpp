// LayoutRebuilder: an immediate layout pass over the canvas of one rectangle.
#include "engine/ui/layout_rebuilder.h"

#include "engine/scene/scene_node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Walks from the node up to the root without stopping at the first canvas, so the last one found
// is the outermost, while the parent rectangle is the nearest one above the node. Under a canvas
// the whole tree is laid out again; otherwise just this subtree is, at scale 1 and with empty
// screen rectangles.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    Canvas* outermost = nullptr;
    const RectTransform* parentRect = nullptr;
    for (SceneNode* node = &rect.Node(); node != nullptr; node = node->Parent()) {
        if (Canvas* canvas = node->GetComponent<Canvas>()) {
            outermost = canvas;
        }
        if (parentRect == nullptr && node != &rect.Node()) {
            parentRect = node->GetComponent<RectTransform>();
        }
    }
    if (outermost != nullptr) {
        const UiSystem* system = UiSystem::Current();
        UiLayout::LayoutCanvas(
            *outermost, system != nullptr ? system->ScreenSize() : UiSystem::DEFAULT_SCREEN_SIZE);
        return;
    }
    UiLayout::LayoutSubtree(rect.Node(), parentRect != nullptr ? parentRect->Rect() : UiRect{},
                            1.0f, false);
}

}  // namespace engine
