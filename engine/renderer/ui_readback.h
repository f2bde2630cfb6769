// Framebuffer access for drawing tests and screenshots: clearing the current framebuffer and
// reading its pixels back. Lives here because only engine/renderer talks to GL. Needs a current
// GL ES 3.0 context; not for use inside a frame's hot path (reading back stalls the pipeline).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/types.h"

namespace engine {

// Clears colour (to `color`, RGBA 0..1) and depth (to the far plane) of the whole framebuffer.
void ClearFramebuffer(Vec4 color);

// Reads the `width` x `height` pixels whose lower-left corner is (x, y) (pixels, origin
// bottom-left) into `rgba`: 4 bytes per pixel, rows from the bottom up. False on a GL error.
bool ReadFramebufferRgba(int x, int y, int width, int height, std::vector<uint8_t>& rgba);

}  // namespace engine
