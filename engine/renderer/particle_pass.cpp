// ParticlePass: gathers the particles of the frame into one buffer and draws them as quads.
#include "engine/renderer/particle_pass.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "engine/effects/particle_effect.h"
#include "engine/scene/scene_node.h"

namespace engine {
namespace {

// Gathers the live particles of the given effects into a CPU array of quad corners, uploads it to
// one vertex buffer and draws it all with a single indexed call. Draw counts the particles, has
// Reserve make room, writes four corners for each and leaves the upload, GL state and draw to
// Submit; Prime takes the same path with one invisible quad. Initialize must succeed first, as it
// creates the vertex array and buffers that Reserve fills, and without a valid program both Draw
// and Prime return early. The CPU array, both buffers and _capacity grow together.
constexpr GLuint CENTER_SIZE_SLOT = 0;
constexpr GLuint COLOR_SLOT = 1;
constexpr size_t CORNERS_PER_QUAD = 4;
constexpr size_t INDICES_PER_QUAD = 6;

// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
// Without the clamp a channel above 1 would not fit the byte.
uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The four vertices of a quad carry identical data, so the low two bits of gl_VertexID pick the
// corner: vertex 6 has bits 0 and 1, giving (-0.5, 0.5), the upper left. This holds only while
// every quad starts at a multiple of four.
constexpr std::string_view VERTEX_SHADER = R"(
layout(location = 0) in vec4 a_centerSize;  // world centre, size in world units
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
uniform vec3 u_cameraPosition;
uniform vec4 u_fogColor;
uniform vec2 u_fogRange;  // start, 1 / (end - start)
out vec2 v_corner;
out vec4 v_color;
void main() {
    // Corners 0 to 3 of each quad: lower left, lower right, upper left, upper right.
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) - 0.5;
    vec3 world = a_centerSize.xyz +
                 (u_cameraRight * corner.x + u_cameraUp * corner.y) * a_centerSize.w;
    // A particle is small, so its fog is taken at its corners rather than at every pixel.
    float fog = clamp((distance(world, u_cameraPosition) - u_fogRange.x) * u_fogRange.y,
                      0.0, 1.0);
    v_corner = corner;
    v_color = vec4(mix(a_color.rgb, u_fogColor.rgb, fog), a_color.a);
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// A soft round sprite: full colour in the middle, fading to nothing at the quad's inscribed
// circle, so particles read as puffs rather than squares. Nothing is discarded: particles write
// no depth, and a shader without discard keeps the rasteriser's early depth test.
constexpr std::string_view FRAGMENT_SHADER = R"(
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
    float radius = length(v_corner) * 2.0;
    o_color = vec4(v_color.rgb, v_color.a * (1.0 - smoothstep(0.55, 1.0, radius)));
}
)";

}  // namespace

// Needs the GL context current, as the deletes go to it.
ParticlePass::~ParticlePass() {
    Release();
}

// Zeroes each name so a second call does nothing, and _capacity so that the next Reserve fills the
// new buffers instead of taking them for already sized.
void ParticlePass::Release() {
    if (_vertexArray != 0) {
        glDeleteVertexArrays(1, &_vertexArray);
        _vertexArray = 0;
    }
    if (_vertexBuffer != 0) {
        glDeleteBuffers(1, &_vertexBuffer);
        _vertexBuffer = 0;
    }
    if (_indexBuffer != 0) {
        glDeleteBuffers(1, &_indexBuffer);
        _indexBuffer = 0;
    }
    _capacity = 0;
}

// Can be called again: the old objects are released first. On failure no buffers exist and
// _capacity is 0.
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

    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // The index buffer binding is stored in the bound vertex array, so Submit need only bind that
    // array to draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    constexpr auto STRIDE = static_cast<GLsizei>(sizeof(Corner));
    glEnableVertexAttribArray(CENTER_SIZE_SLOT);
    // Records the buffer bound to GL_ARRAY_BUFFER at this moment, which is why unbinding it below
    // does no harm.
    glVertexAttribPointer(CENTER_SIZE_SLOT, 4, GL_FLOAT, GL_FALSE, STRIDE,
                          reinterpret_cast<const void*>(offsetof(Corner, x)));
    glEnableVertexAttribArray(COLOR_SLOT);
    // Normalized, so bytes 0 to 255 reach the shader as 0.0 to 1.0.
    glVertexAttribPointer(COLOR_SLOT, 4, GL_UNSIGNED_BYTE, GL_TRUE, STRIDE,
                          reinterpret_cast<const void*>(offsetof(Corner, r)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void ParticlePass::Reserve(size_t particles) {
    if (particles <= _capacity) {
        return;
    }
    // At least doubles, so slow growth reallocates rarely: from 100, a request for 101 gives 200,
    // and one for 500 gives 500.
    _capacity = std::max(particles, _capacity * 2);
    _staging.resize(_capacity * CORNERS_PER_QUAD);
    // Each quad is two triangles over its four corners; the pattern only changes when it grows.
    std::vector<uint32_t> indices(_capacity * INDICES_PER_QUAD);
    for (size_t quad = 0; quad < _capacity; ++quad) {
        // Quad 2 starts at vertex 8 and gets the indices 8, 9, 10 and 10, 9, 11.
        const auto first = static_cast<uint32_t>(quad * CORNERS_PER_QUAD);
        const uint32_t pattern[INDICES_PER_QUAD] = {first,     first + 1, first + 2,
                                                    first + 2, first + 1, first + 3};
        std::copy(pattern, pattern + INDICES_PER_QUAD, indices.begin() + quad * INDICES_PER_QUAD);
    }
    // Bound first so that the index buffer binding lands in this vertex array and not in whichever
    // one was bound before.
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // Only sets the size; Submit writes the contents before each draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_staging.size() * sizeof(Corner)),
                 nullptr, GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Returns the number of particles drawn, not of draw calls. Effects are drawn in the order given,
// without sorting by depth.
int ParticlePass::Draw(const std::vector<const ParticleEffect*>& effects, const View& view) {
    if (!_program.IsValid()) {
        return 0;
    }
    size_t total = 0;
    for (const ParticleEffect* effect : effects) {
        // This sum sizes the staging array, and the loop below writes without a bounds check, so
        // it must match the lengths of the Positions spans.
        total += effect->ParticleCount();
    }
    if (total == 0) {
        return 0;
    }
    // Grows to the largest frame seen and then stays: no allocation in steady state.
    Reserve(total);
    Corner* out = _staging.data();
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
            const Corner corner{p.x,         p.y,         p.z,         sizes[i] * sizeScale,
                                ToByte(c.x), ToByte(c.y), ToByte(c.z), ToByte(c.w)};
            out = std::fill_n(out, CORNERS_PER_QUAD, corner);
        }
    }
    Submit(total, view);
    return static_cast<int>(total);
}

// Size 0 puts all four corners at one point, so the quad covers no pixels whatever the view, yet
// the buffers get allocated and the full draw path runs once.
void ParticlePass::Prime() {
    if (!_program.IsValid()) {
        return;
    }
    Reserve(1);
    std::fill_n(_staging.begin(), CORNERS_PER_QUAD, Corner{0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, 0});
    Submit(1, View{});
}

// Expects `total` quads in _staging and a preceding Reserve for at least that many, as
// glBufferSubData cannot enlarge the buffer.
void ParticlePass::Submit(size_t total, const View& view) {
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(total * CORNERS_PER_QUAD * sizeof(Corner)),
                    _staging.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    glUseProgram(_program.Id());
    glUniformMatrix4fv(_viewProjectionUniform, 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniform3fv(_cameraPositionUniform, 1, &view.cameraPosition[0]);
    glUniform3fv(_cameraRightUniform, 1, &view.cameraRight[0]);
    glUniform3fv(_cameraUpUniform, 1, &view.cameraUp[0]);
    glUniform4fv(_fogColorUniform, 1, &view.fogColor[0]);
    // The floor keeps the division finite when the fog's start and end coincide. Fog from 10 to 60
    // gives 1 / 50 = 0.02, so a corner at distance 35 is half fogged.
    const float fogSpan = std::max(view.fogEnd - view.fogStart, 1e-3f);
    glUniform2f(_fogRangeUniform, view.fogStart, 1.0f / fogSpan);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Particles are hidden by nearer geometry but never hide one another. The mask is restored
    // below, since it would also block a later depth clear.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_vertexArray);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(total * INDICES_PER_QUAD), GL_UNSIGNED_INT,
                   nullptr);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
