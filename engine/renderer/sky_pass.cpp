// SkyPass: one screen-covering triangle whose colour runs from bottom to top.
#include "engine/renderer/sky_pass.h"

#include <GLES3/gl3.h>

#include <string_view>

namespace engine {
namespace {

// The triangle (-1,-1), (3,-1), (-1,3) covers the screen; made from the vertex index so no
// buffer is needed.
constexpr std::string_view VERTEX_SHADER = R"(
out float v_height;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    v_height = corner.y * 0.5 + 0.5;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

constexpr std::string_view FRAGMENT_SHADER = R"(
in float v_height;
uniform vec4 u_bottom;
uniform vec4 u_top;
out vec4 o_color;
void main() {
    o_color = mix(u_bottom, u_top, clamp(v_height, 0.0, 1.0));
}
)";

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
    _bottomUniform = _program.Uniform("u_bottom");
    _topUniform = _program.Uniform("u_top");
    if (_vertexArray == 0) {
        glGenVertexArrays(1, &_vertexArray);
    }
    return true;
}

void SkyPass::Draw(Vec4 bottomColor, Vec4 topColor) {
    if (!_program.IsValid()) {
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(_program.Id());
    glUniform4fv(_bottomUniform, 1, &bottomColor[0]);
    glUniform4fv(_topUniform, 1, &topColor[0]);
    glBindVertexArray(_vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
