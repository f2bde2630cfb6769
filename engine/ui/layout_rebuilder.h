// Layout on demand, for code that needs rectangles before the next layout pass (a list that was
// just filled and must know its fitted size at once).
#pragma once

namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    // Lays out at once the whole canvas `rect` belongs to (its outermost canvas), for the screen
    // size of the current UiSystem (1080 x 1920 pixels without one), so that everything `rect`
    // depends on is fresh. A RectTransform under no canvas has its subtree laid out inside its
    // parent's last rectangle.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
};

}  // namespace engine
