// The finger behind a tap on a 3D object: which one, and where on the screen it went down.
#pragma once

#include "engine/math/types.h"

namespace engine {

struct TapTouch {
    int fingerId = -1;
    // Pixels, origin bottom-left (see engine/input/touch.h).
    Vec2 screenPosition{0.0f};
};

}  // namespace engine
