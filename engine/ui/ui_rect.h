// An axis-aligned rectangle of the user interface, given by its lowest and highest corners. Used in
// canvas units and in screen pixels; in both, the origin is the bottom-left corner and y points up.
#pragma once

#include "engine/math/types.h"

namespace engine {

struct UiRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    // The lower and left edges belong to the rectangle, the upper and right ones do not, so a
    // point on the edge shared by two neighbouring buttons hits only one of them.
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }
    UiRect Scaled(float factor) const { return {min * factor, max * factor}; }

    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
