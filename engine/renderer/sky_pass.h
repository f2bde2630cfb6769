// The background: a vertical gradient from the bottom of the screen to its top, drawn over the
// whole framebuffer before anything else (no depth test, no depth writes). Needs a current GL ES
// 3.0 context for Initialize, Draw and destruction.
#pragma once

#include <string>

#include "engine/math/types.h"
#include "engine/renderer/gl_program.h"

namespace engine {

class SkyPass {
public:
    SkyPass() = default;
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;
    ~SkyPass();

    bool Initialize(std::string& error);
    // One draw call; colours are linear RGBA.
    void Draw(Vec4 bottomColor, Vec4 topColor);

private:
    GlProgram _program;
    int _bottomUniform = -1;
    int _topUniform = -1;
    // GL ES needs a vertex array bound to draw, even one without attributes.
    unsigned _vertexArray = 0;
};

}  // namespace engine
