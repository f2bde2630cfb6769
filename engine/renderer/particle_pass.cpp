// ParticlePass: gathers the particles of the frame into one buffer and draws them instanced.
#include "engine/renderer/particle_pass.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <span>
#include <string_view>

#include "engine/effects/particle_effect.h"
#include "engine/scene/scene_node.h"

namespace engine {
namespace {

constexpr size_t FLOATS_PER_PARTICLE = 8;
constexpr GLuint CORNER_SLOT = 0;
constexpr GLuint CENTER_SIZE_SLOT = 1;
constexpr GLuint COLOR_SLOT = 2;

constexpr std::string_view VERTEX_SHADER = R"(
layout(location = 0) in vec2 a_corner;      // -0.5 .. 0.5 across the quad
layout(location = 1) in vec4 a_centerSize;  // world centre, size in world units
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
out vec2 v_corner;
out vec4 v_color;
out vec3 v_world;
void main() {
    vec3 world = a_centerSize.xyz +
                 (u_cameraRight * a_corner.x + u_cameraUp * a_corner.y) * a_centerSize.w;
    v_corner = a_corner;
    v_color = a_color;
    v_world = world;
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// A soft round sprite: full colour in the middle, fading to nothing at the quad's inscribed
// circle, so particles read as puffs rather than squares.
constexpr std::string_view FRAGMENT_SHADER = R"(
in vec2 v_corner;
in vec4 v_color;
in vec3 v_world;
uniform vec3 u_cameraPosition;
uniform vec4 u_fogColor;
uniform vec2 u_fogRange;  // start, 1 / (end - start)
out vec4 o_color;
void main() {
    float radius = length(v_corner) * 2.0;
    float alpha = v_color.a * (1.0 - smoothstep(0.55, 1.0, radius));
    if (alpha <= 0.004) {
        discard;
    }
    float fog = clamp((distance(v_world, u_cameraPosition) - u_fogRange.x) * u_fogRange.y,
                      0.0, 1.0);
    o_color = vec4(mix(v_color.rgb, u_fogColor.rgb, fog), alpha);
}
)";

}  // namespace

ParticlePass::~ParticlePass() {
    Release();
}

void ParticlePass::Release() {
    if (_vertexArray != 0) {
        glDeleteVertexArrays(1, &_vertexArray);
        _vertexArray = 0;
    }
    if (_cornerBuffer != 0) {
        glDeleteBuffers(1, &_cornerBuffer);
        _cornerBuffer = 0;
    }
    if (_instanceBuffer != 0) {
        glDeleteBuffers(1, &_instanceBuffer);
        _instanceBuffer = 0;
    }
    _instanceCapacity = 0;
}

bool ParticlePass::Initialize(std::string& error) {
    Release();
    if (!_program.Build("particles", VERTEX_SHADER, FRAGMENT_SHADER, error)) {
        return false;
    }
    _viewProjectionUniform = _program.Uniform("u_viewProjection");
    _cameraPositionUniform = _program.Uniform("u_cameraPosition");
    _cameraRightUniform = _program.Uniform("u_cameraRight");
    _cameraUpUniform = _program.Uniform("u_cameraUp");
    _fogColorUniform = _program.Uniform("u_fogColor");
    _fogRangeUniform = _program.Uniform("u_fogRange");

    static constexpr float CORNERS[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_cornerBuffer);
    glGenBuffers(1, &_instanceBuffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(CORNERS), CORNERS, GL_STATIC_DRAW);
    glEnableVertexAttribArray(CORNER_SLOT);
    glVertexAttribPointer(CORNER_SLOT, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    constexpr GLsizei STRIDE = FLOATS_PER_PARTICLE * sizeof(float);
    glEnableVertexAttribArray(CENTER_SIZE_SLOT);
    glVertexAttribPointer(CENTER_SIZE_SLOT, 4, GL_FLOAT, GL_FALSE, STRIDE, nullptr);
    glVertexAttribDivisor(CENTER_SIZE_SLOT, 1);
    glEnableVertexAttribArray(COLOR_SLOT);
    glVertexAttribPointer(COLOR_SLOT, 4, GL_FLOAT, GL_FALSE, STRIDE,
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glVertexAttribDivisor(COLOR_SLOT, 1);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

int ParticlePass::Draw(const std::vector<const ParticleEffect*>& effects, const View& view) {
    if (!_program.IsValid()) {
        return 0;
    }
    size_t total = 0;
    for (const ParticleEffect* effect : effects) {
        total += effect->ParticleCount();
    }
    if (total == 0) {
        return 0;
    }
    // Grows to the largest frame seen and then stays: no allocation in steady state.
    if (_staging.size() < total * FLOATS_PER_PARTICLE) {
        _staging.resize(total * FLOATS_PER_PARTICLE);
    }
    float* out = _staging.data();
    for (const ParticleEffect* effect : effects) {
        const ParticleBuffer& particles = effect->Particles();
        const std::span<const Vec3> positions = particles.Positions();
        const std::span<const float> sizes = particles.Sizes();
        const std::span<const Vec4> colors = particles.Colors();
        const bool local = effect->Space() == ParticleSpace::Local;
        const Mat4& toWorld = effect->Node().LocalToWorld();
        // Sizes of a local-space cloud scale with the node, like its positions.
        const float sizeScale =
            local ? std::max({glm::length(Vec3(toWorld[0])), glm::length(Vec3(toWorld[1])),
                              glm::length(Vec3(toWorld[2]))})
                  : 1.0f;
        for (size_t i = 0; i < positions.size(); ++i) {
            const Vec3 p = local ? Vec3(toWorld * Vec4(positions[i], 1.0f)) : positions[i];
            const Vec4 c = colors[i];
            *out++ = p.x;
            *out++ = p.y;
            *out++ = p.z;
            *out++ = sizes[i] * sizeScale;
            *out++ = c.x;
            *out++ = c.y;
            *out++ = c.z;
            *out++ = c.w;
        }
    }

    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(total * FLOATS_PER_PARTICLE * sizeof(float));
    if (total > _instanceCapacity) {
        _instanceCapacity = std::max(total, _instanceCapacity * 2);
        glBufferData(
            GL_ARRAY_BUFFER,
            static_cast<GLsizeiptr>(_instanceCapacity * FLOATS_PER_PARTICLE * sizeof(float)),
            nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _staging.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    glUseProgram(_program.Id());
    glUniformMatrix4fv(_viewProjectionUniform, 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniform3fv(_cameraPositionUniform, 1, &view.cameraPosition[0]);
    glUniform3fv(_cameraRightUniform, 1, &view.cameraRight[0]);
    glUniform3fv(_cameraUpUniform, 1, &view.cameraUp[0]);
    glUniform4fv(_fogColorUniform, 1, &view.fogColor[0]);
    const float fogSpan = std::max(view.fogEnd - view.fogStart, 1e-3f);
    glUniform2f(_fogRangeUniform, view.fogStart, 1.0f / fogSpan);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_vertexArray);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(total));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return static_cast<int>(total);
}

}  // namespace engine
