// Clearing and reading back the current framebuffer.
#include "engine/renderer/ui_readback.h"

#include <GLES3/gl3.h>

namespace engine {

void ClearFramebuffer(Vec4 color) {
    // glClear obeys the depth write mask: with writes off, the old depths would survive.
    glDepthMask(GL_TRUE);
    glClearColor(color.x, color.y, color.z, color.w);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool ReadFramebufferRgba(int x, int y, int width, int height, std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0) {
        rgba.clear();
        return false;
    }
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // Drains errors left by earlier GL calls, so the final check reports only this read.
    while (glGetError() != GL_NO_ERROR) {
    }
    // At alignment 8, rows of odd width would be spaced 4 bytes further apart than `rgba` allows
    // for.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
