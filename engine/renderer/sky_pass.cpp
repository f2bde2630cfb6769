// SkyPass: a cleared horizon colour and a gradient quad over the part of the screen above the
// horizon.
#include "engine/renderer/sky_pass.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {
namespace {

// A quad from NDC height u_bottom to the top of the screen, made from the vertex index so no
// buffer is needed. Each corner carries its view direction; directions through points of the
// far plane are affine in NDC, so interpolating them is exact.
constexpr std::string_view VERTEX_SHADER = R"(
uniform float u_bottom;
uniform vec3 u_ray;
uniform vec3 u_rayX;
uniform vec3 u_rayY;
out vec3 v_ray;
out float v_height;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1) * 2.0 - 1.0,
                       (gl_VertexID & 2) != 0 ? 1.0 : u_bottom);
    v_ray = u_ray + u_rayX * corner.x + u_rayY * corner.y;
    v_height = corner.y * 0.5 + 0.5;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

constexpr std::string_view FRAGMENT_SHADER = R"(
in vec3 v_ray;
in float v_height;
uniform vec4 u_bottomColor;
uniform vec4 u_topColor;
uniform int u_screenGradient;
uniform float u_gradientHeight;
out vec4 o_color;
void main() {
    float t = u_screenGradient != 0 ? v_height
                                    : normalize(v_ray).y / u_gradientHeight;
    o_color = mix(u_bottomColor, u_topColor, clamp(t, 0.0, 1.0));
}
)";

// The world point at NDC (x, y) on the far plane.
Vec3 FarPoint(const Mat4& inverseViewProjection, float x, float y) {
    const Vec4 point = inverseViewProjection * Vec4(x, y, 1.0f, 1.0f);
    return Vec3(point) / point.w;
}

}  // namespace

SkyPass::~SkyPass() {
    if (_vertexArray != 0) {
        glDeleteVertexArrays(1, &_vertexArray);
    }
}

bool SkyPass::Initialize(std::string& error) {
    if (!_program.Build("sky", VERTEX_SHADER, FRAGMENT_SHADER, error)) {
        return false;
    }
    _bottomColorUniform = _program.Uniform("u_bottomColor");
    _topColorUniform = _program.Uniform("u_topColor");
    _bottomUniform = _program.Uniform("u_bottom");
    _rayUniform = _program.Uniform("u_ray");
    _rayXUniform = _program.Uniform("u_rayX");
    _rayYUniform = _program.Uniform("u_rayY");
    _screenGradientUniform = _program.Uniform("u_screenGradient");
    glUseProgram(_program.Id());
    glUniform1f(_program.Uniform("u_gradientHeight"), SKY_GRADIENT_HEIGHT);
    glUseProgram(0);
    if (_vertexArray == 0) {
        glGenVertexArrays(1, &_vertexArray);
    }
    return true;
}

int SkyPass::Draw(const Mat4& viewProjection, Vec3 cameraPosition, Vec4 horizonColor,
                  Vec4 topColor) {
    glClearColor(horizonColor.x, horizonColor.y, horizonColor.z, horizonColor.w);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!_program.IsValid()) {
        return 0;
    }
    const Mat4 inverse = glm::inverse(viewProjection);
    const Vec3 lowerLeft = FarPoint(inverse, -1.0f, -1.0f) - cameraPosition;
    const Vec3 lowerRight = FarPoint(inverse, 1.0f, -1.0f) - cameraPosition;
    const Vec3 upperLeft = FarPoint(inverse, -1.0f, 1.0f) - cameraPosition;
    const Vec3 rayX = (lowerRight - lowerLeft) * 0.5f;
    const Vec3 rayY = (upperLeft - lowerLeft) * 0.5f;
    const Vec3 ray = lowerLeft + rayX + rayY;
    if (!std::isfinite(ray.x + ray.y + ray.z + rayX.y + rayY.y)) {
        return 0;
    }
    // The horizon is where the view direction turns level: ray.y + rayX.y * x + rayY.y * y = 0.
    // Upright, the sky lies above it; the quad starts at its lower end across the screen. A
    // camera rolled on its side or upside down shades the whole screen.
    float bottom = -1.0f;
    if (rayY.y > 1e-6f * glm::length(rayY)) {
        const float atLeft = -(ray.y - rayX.y) / rayY.y;
        const float atRight = -(ray.y + rayX.y) / rayY.y;
        bottom = std::clamp(std::min(atLeft, atRight), -1.0f, 1.0f);
    }
    if (bottom >= 1.0f) {
        return 0;
    }
    DrawQuad(bottom, ray, rayX, rayY, horizonColor, topColor);
    return 1;
}

int SkyPass::DrawScreenGradient(Vec4 bottomColor, Vec4 topColor) {
    if (!_program.IsValid()) {
        return 0;
    }
    DrawQuad(-1.0f, Vec3(0.0f), Vec3(0.0f), Vec3(0.0f), bottomColor, topColor);
    return 1;
}

void SkyPass::DrawQuad(float bottom, Vec3 ray, Vec3 rayX, Vec3 rayY, Vec4 bottomColor,
                       Vec4 topColor) const {
    const bool screenGradient = ray == Vec3(0.0f) && rayX == Vec3(0.0f) && rayY == Vec3(0.0f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(_program.Id());
    glUniform4fv(_bottomColorUniform, 1, &bottomColor[0]);
    glUniform4fv(_topColorUniform, 1, &topColor[0]);
    glUniform1f(_bottomUniform, bottom);
    glUniform3fv(_rayUniform, 1, &ray[0]);
    glUniform3fv(_rayXUniform, 1, &rayX[0]);
    glUniform3fv(_rayYUniform, 1, &rayY[0]);
    glUniform1i(_screenGradientUniform, screenGradient ? 1 : 0);
    glBindVertexArray(_vertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
