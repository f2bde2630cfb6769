// The background. Seen through a camera it is a sky: the colour at the horizon below it (where
// the framebuffer is cleared to it, as distance fog fades to it too), turning to the top colour
// as the view looks up, SKY_GRADIENT_HEIGHT up the way to the zenith. Only the part of the screen
// above the horizon is shaded, so a camera looking down at the ground draws little or no sky.
// Without a camera it is a plain gradient from the bottom of the screen to its top.
//
// Drawn first, with no depth test and no depth writes. Needs a current GL ES 3.0 context for
// Initialize, the draws and destruction.
#pragma once

#include <string>

#include "engine/math/types.h"
#include "engine/renderer/gl_program.h"

namespace engine {

class SkyPass {
public:
    // The sine of the elevation at which the sky reaches its top colour.
    static constexpr float SKY_GRADIENT_HEIGHT = 0.6f;

    SkyPass() = default;
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;
    ~SkyPass();

    bool Initialize(std::string& error);

    // Clears the colour buffer to `horizonColor` and shades the sky above the horizon of the view
    // `viewProjection` from `cameraPosition`. Returns the draw calls made (0 when the horizon is
    // above the screen). Colours are linear RGBA.
    int Draw(const Mat4& viewProjection, Vec3 cameraPosition, Vec4 horizonColor, Vec4 topColor);

    // The whole screen, from `bottomColor` at its bottom to `topColor` at its top: one draw call
    // (returns 1, or 0 without a program).
    int DrawScreenGradient(Vec4 bottomColor, Vec4 topColor);

private:
    // Shades the screen from NDC height `bottom` up, with world view directions `ray` + `rayX` * x
    // + `rayY` * y at NDC (x, y); a zero `rayX` and `rayY` with a zero `ray` selects the screen
    // gradient.
    void DrawQuad(float bottom, Vec3 ray, Vec3 rayX, Vec3 rayY, Vec4 bottomColor,
                  Vec4 topColor) const;

    GlProgram _program;
    int _bottomColorUniform = -1;
    int _topColorUniform = -1;
    int _bottomUniform = -1;
    int _rayUniform = -1;
    int _rayXUniform = -1;
    int _rayYUniform = -1;
    int _screenGradientUniform = -1;
    // GL ES needs a vertex array bound to draw, even one without attributes.
    unsigned _vertexArray = 0;
};

}  // namespace engine
