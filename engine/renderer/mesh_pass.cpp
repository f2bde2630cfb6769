// MeshPass: the lit, fogged mesh shader and the planar ground shadows.
#include "engine/renderer/mesh_pass.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/matrix_inverse.hpp>
#include <string>
#include <string_view>

#include "engine/render/material.h"
#include "engine/renderer/mesh_cache.h"

namespace engine {
namespace {

// The lighting both stages of the lit shader share (put in front of each): a smooth surface is lit
// at its vertices, a flat one per pixel. The light fills the part that ambient light leaves, so a
// fully lit face shows the material's own colour instead of saturating.
constexpr std::string_view LIGHTING = R"(
uniform mediump int u_flat;
uniform vec3 u_towardsLight;
uniform vec3 u_lightColor;
uniform float u_ambient;
vec3 Light(vec3 normal) {
    float diffuse = max(dot(normal, u_towardsLight), 0.0);
    return vec3(u_ambient) + (1.0 - u_ambient) * diffuse * u_lightColor;
}
)";

constexpr std::string_view MESH_VERTEX_SHADER = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 a_model;         // per instance, slots 2 to 5
layout(location = 6) in mat3 a_normalMatrix;  // per instance, slots 6 to 8
layout(location = 9) in vec2 a_uv;
layout(location = 10) in vec3 a_color;
uniform mat4 u_viewProjection;
// Two outputs, the uv in their spare fourth components: a software rasteriser keeps every output
// of every triangle of a frame until it draws it, four floats an output. A smooth surface is lit
// here, at its vertices, and its colour carries the light; a flat one is lit per pixel, with the
// facet's own normal, and its colour is the vertex colour alone.
out vec4 v_worldU;
out vec4 v_colorV;
void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    v_worldU = vec4(world.xyz, a_uv.x);
    vec3 color = a_color;
    if (u_flat == 0) {
        color *= Light(normalize(a_normalMatrix * a_normal));
    }
    v_colorV = vec4(color, a_uv.y);
    gl_Position = u_viewProjection * world;
}
)";

// Flat shading takes the triangle's own normal from the screen-space derivatives of the world
// position, so flat and smooth materials share one vertex buffer. The derivative cross product's
// sign depends on the handedness of the screen, so it is turned to face the camera (back faces
// are culled, so every drawn face does). The texture tints the colour, and so does the mesh's
// vertex colour (white when it has none); untextured materials sample a white texel, which keeps
// one shader and one path for all. Translucency is the material's alpha alone, as that is what
// sorted the mesh into its pass.
constexpr std::string_view MESH_FRAGMENT_SHADER = R"(
in vec4 v_worldU;
in vec4 v_colorV;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform vec3 u_emission;
uniform vec3 u_cameraPosition;
uniform vec4 u_fogColor;
uniform vec2 u_fogRange;  // start, 1 / (end - start)
out vec4 o_color;
void main() {
    vec3 world = v_worldU.xyz;
    vec2 uv = vec2(v_worldU.w, v_colorV.w);
    vec3 toCamera = u_cameraPosition - world;
    vec3 color = v_colorV.rgb;
    if (u_flat != 0) {
        vec3 normal = normalize(cross(dFdx(world), dFdy(world)));
        if (dot(normal, toCamera) < 0.0) {
            normal = -normal;
        }
        color *= Light(normal);
    }
    color = u_color.rgb * color * texture(u_texture, uv).rgb + u_emission;
    float fog = clamp((length(toCamera) - u_fogRange.x) * u_fogRange.y, 0.0, 1.0);
    o_color = vec4(mix(color, u_fogColor.rgb, fog), u_color.a);
}
)";

// Each world vertex slides along the light onto y = 0; vertices already below the ground stay
// where they are on it. The shadow fades with the fog so far shadows do not float in the haze;
// the fade is taken at the vertices, as a caster's shadow is small against the fog's range.
constexpr std::string_view SHADOW_VERTEX_SHADER = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in mat4 a_model;  // per caster, slots 2 to 5
uniform mat4 u_viewProjection;
uniform vec3 u_lightDirection;  // the way the light travels, y < 0
uniform vec3 u_cameraPosition;
uniform vec2 u_fogRange;  // start, 1 / (end - start)
out float v_clearness;
void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    float height = max(world.y, 0.0);
    vec3 onGround = vec3(world.x, 0.0, world.z) - u_lightDirection * (height / u_lightDirection.y);
    onGround.y = 0.0;
    v_clearness = 1.0 - clamp((distance(onGround, u_cameraPosition) - u_fogRange.x) * u_fogRange.y,
                              0.0, 1.0);
    gl_Position = u_viewProjection * vec4(onGround, 1.0);
}
)";

constexpr std::string_view SHADOW_FRAGMENT_SHADER = R"(
in float v_clearness;
uniform vec4 u_color;
out vec4 o_color;
void main() {
    o_color = vec4(u_color.rgb, u_color.a * v_clearness);
}
)";

// Instance attribute slots shared by both shaders; the mesh's own attributes use 0 and 1.
constexpr unsigned MODEL_SLOT = 2;
constexpr unsigned NORMAL_MATRIX_SLOT = 6;

// Opaque batches are ordered by the farthest point of their meshes' bounding spheres: small
// objects by their distance, while a ground or a wall that reaches around the camera goes last,
// where the depth test lets it shade only the pixels nothing nearer covered.
float DepthKey(const MeshPass::Item& item) {
    return item.distance + item.radius;
}

// Items that can share an instanced lit draw: same mesh, material and handedness (the material's
// texture comes with the material).
bool SameBatch(const MeshPass::Item& a, const MeshPass::Item& b) {
    return a.mesh == b.mesh && a.material == b.material && a.mirrored == b.mirrored;
}

// Casters that can share a shadow draw: same shadow shape and handedness (no material).
bool SameShadow(const MeshPass::Item& a, const MeshPass::Item& b) {
    return a.shadowMesh == b.shadowMesh && a.mirrored == b.mirrored;
}

void CopyMatrix(const float* from, int floats, float*& to) {
    to = std::copy(from, from + floats, to);
}

Vec2 FogRange(const MeshPass::View& view) {
    const float span = std::max(view.fogEnd - view.fogStart, 1e-3f);
    return {view.fogStart, 1.0f / span};
}

// Where a chunk of a mesh placed by `model` lies in the world.
Sphere Place(const GpuChunk& chunk, const Mat4& model, float scale) {
    return {Vec3(model * Vec4(chunk.center, 1.0f)), chunk.radius * scale};
}

float LargestScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

}  // namespace

template <class ChunkInView>
int MeshPass::DrawRun(const GpuMesh& mesh, const InstanceBuffer& instances, const Run& run,
                      const Mat4& model, bool mayChunk, const ChunkInView& inView) {
    // A single copy of a chunked mesh draws only its chunks in view.
    const size_t copies = run.end - run.first;
    const bool chunked = mayChunk && copies == 1 && !mesh.chunks.empty();
    // The mesh's vertex array borrows the instance slots for this draw only.
    glBindVertexArray(chunked ? mesh.chunkedVertexArray : mesh.vertexArray);
    instances.Bind(run.firstInstance);
    int draws = 1;
    if (chunked) {
        const float scale = LargestScale(model);
        draws = DrawChunks(
            mesh, [&](const GpuChunk& chunk) { return inView(Place(chunk, model, scale)); });
    } else {
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(copies));
        _triangles += static_cast<int64_t>(mesh.indexCount / 3) * static_cast<int64_t>(copies);
    }
    instances.Unbind();
    return draws;
}

template <class Visible>
int MeshPass::DrawChunks(const GpuMesh& mesh, const Visible& visible) {
    int draws = 0;
    size_t first = 0;
    while (first < mesh.chunks.size()) {
        if (!visible(mesh.chunks[first])) {
            ++first;
            continue;
        }
        // Neighbouring chunks in view are neighbours in the index buffer too: one draw.
        size_t end = first + 1;
        while (end < mesh.chunks.size() && visible(mesh.chunks[end])) {
            ++end;
        }
        const GpuChunk& last = mesh.chunks[end - 1];
        const int count = last.firstIndex + last.indexCount - mesh.chunks[first].firstIndex;
        glDrawElementsInstanced(
            GL_TRIANGLES, count, GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(mesh.chunks[first].firstIndex) *
                                          sizeof(uint32_t)),
            1);
        _triangles += count / 3;
        ++draws;
        first = end;
    }
    return draws;
}

MeshPass::MeshPass()
    : _opaqueInstances({{MODEL_SLOT, 4, 4}, {NORMAL_MATRIX_SLOT, 3, 3}}),
      _translucentInstances({{MODEL_SLOT, 4, 4}, {NORMAL_MATRIX_SLOT, 3, 3}}),
      _shadowInstances({{MODEL_SLOT, 4, 4}}) {}

MeshPass::~MeshPass() {
    if (_whiteTexture != 0) {
        glDeleteTextures(1, &_whiteTexture);
    }
}

bool MeshPass::Initialize(std::string& error) {
    const std::string vertex = std::string(LIGHTING).append(MESH_VERTEX_SHADER);
    const std::string fragment = std::string(LIGHTING).append(MESH_FRAGMENT_SHADER);
    if (!_meshProgram.Build("meshes", vertex, fragment, error) ||
        !_shadowProgram.Build("shadows", SHADOW_VERTEX_SHADER, SHADOW_FRAGMENT_SHADER, error)) {
        return false;
    }
    if (_whiteTexture == 0) {
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &_whiteTexture);
        glBindTexture(GL_TEXTURE_2D, _whiteTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glUseProgram(_meshProgram.Id());
    glUniform1i(_meshProgram.Uniform("u_texture"), 0);  // texture unit 0
    glUseProgram(0);
    _mesh.viewProjection = _meshProgram.Uniform("u_viewProjection");
    _mesh.color = _meshProgram.Uniform("u_color");
    _mesh.emission = _meshProgram.Uniform("u_emission");
    _mesh.flat = _meshProgram.Uniform("u_flat");
    _mesh.towardsLight = _meshProgram.Uniform("u_towardsLight");
    _mesh.lightColor = _meshProgram.Uniform("u_lightColor");
    _mesh.ambient = _meshProgram.Uniform("u_ambient");
    _mesh.cameraPosition = _meshProgram.Uniform("u_cameraPosition");
    _mesh.fogColor = _meshProgram.Uniform("u_fogColor");
    _mesh.fogRange = _meshProgram.Uniform("u_fogRange");
    _shadow.viewProjection = _shadowProgram.Uniform("u_viewProjection");
    _shadow.lightDirection = _shadowProgram.Uniform("u_lightDirection");
    _shadow.color = _shadowProgram.Uniform("u_color");
    _shadow.cameraPosition = _shadowProgram.Uniform("u_cameraPosition");
    _shadow.fogRange = _shadowProgram.Uniform("u_fogRange");
    return true;
}

void MeshPass::BuildRuns(const std::vector<Item>& items,
                         bool (*together)(const Item&, const Item&)) {
    _runs.clear();
    for (size_t first = 0; first < _order.size();) {
        const Item& lead = items[static_cast<size_t>(_order[first])];
        Run run{first, first + 1, first, DepthKey(lead)};
        while (run.end < _order.size() &&
               together(items[static_cast<size_t>(_order[run.end])], lead)) {
            run.nearest =
                std::min(run.nearest, DepthKey(items[static_cast<size_t>(_order[run.end])]));
            ++run.end;
        }
        _runs.push_back(run);
        first = run.end;
    }
}

void MeshPass::SetUpLitProgram(const View& view, bool translucent) {
    glUseProgram(_meshProgram.Id());
    glUniformMatrix4fv(_mesh.viewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniform3fv(_mesh.towardsLight, 1, &view.towardsLight[0]);
    glUniform3fv(_mesh.lightColor, 1, &view.lightColor[0]);
    glUniform1f(_mesh.ambient, view.ambient);
    glUniform3fv(_mesh.cameraPosition, 1, &view.cameraPosition[0]);
    glUniform4fv(_mesh.fogColor, 1, &view.fogColor[0]);
    const Vec2 fogRange = FogRange(view);
    glUniform2f(_mesh.fogRange, fogRange.x, fogRange.y);
    MeshCache::SetConstantAttributes();
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (translucent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

int MeshPass::DrawMeshes(const std::vector<Item>& items, const std::vector<int>& indices,
                         const View& view, bool translucent) {
    if (!_meshProgram.IsValid() || indices.empty()) {
        return 0;
    }
    // assign() grows the list to the exact size, so a frame with one more item than any before
    // would allocate again; it grows by doubling instead, as push_back does.
    if (_order.capacity() < indices.size()) {
        _order.reserve(std::max(indices.size(), 2 * _order.capacity()));
    }
    _order.assign(indices.begin(), indices.end());
    if (!translucent) {
        // Batches together, each batch nearest first; then the batches nearest first.
        std::sort(_order.begin(), _order.end(), [&items](int a, int b) {
            const Item& left = items[static_cast<size_t>(a)];
            const Item& right = items[static_cast<size_t>(b)];
            if (left.material != right.material) {
                return left.material < right.material;
            }
            if (left.mesh != right.mesh) {
                return left.mesh < right.mesh;
            }
            if (left.mirrored != right.mirrored) {
                return right.mirrored;
            }
            return DepthKey(left) < DepthKey(right);
        });
    }
    BuildRuns(items, SameBatch);
    if (!translucent) {
        std::sort(_runs.begin(), _runs.end(),
                  [](const Run& a, const Run& b) { return a.nearest < b.nearest; });
    }
    // Each pass streams into its own buffer: refilling one that queued draws still read would
    // make the driver wait for them.
    InstanceBuffer& instances = translucent ? _translucentInstances : _opaqueInstances;
    instances.Clear();
    for (Run& run : _runs) {
        run.firstInstance = instances.Count();
        for (size_t i = run.first; i < run.end; ++i) {
            const Mat4& model = items[static_cast<size_t>(_order[i])].localToWorld;
            const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
            float* out = instances.Append();
            CopyMatrix(&model[0][0], 16, out);
            CopyMatrix(&normalMatrix[0][0], 9, out);
        }
    }
    instances.Upload();
    SetUpLitProgram(view, translucent);

    // A triangle faces where cross(b - a, c - a) points; with +x right, +y up and +z into the
    // screen that winding is clockwise on screen. A mirrored transform turns it over.
    unsigned boundTexture = 0;
    int draws = 0;
    for (const Run& run : _runs) {
        const Item& lead = items[static_cast<size_t>(_order[run.first])];
        const Material& material = *lead.material;
        const unsigned texture = lead.texture != 0 ? lead.texture : _whiteTexture;
        if (texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            boundTexture = texture;
        }
        glFrontFace(lead.mirrored ? GL_CCW : GL_CW);
        glUniform4fv(_mesh.color, 1, &material.color[0]);
        glUniform3fv(_mesh.emission, 1, &material.emission[0]);
        glUniform1i(_mesh.flat, material.shading == MaterialShading::Flat ? 1 : 0);
        // A single opaque copy of a chunked mesh draws only its chunks in view; translucent
        // ones keep the mesh's own order of triangles, which their blending shows.
        draws += DrawRun(*lead.mesh, instances, run, lead.localToWorld, !translucent,
                         [&view](const Sphere& chunk) {
                             return SphereInFrustum(view.frustum, chunk.center, chunk.radius) &&
                                    !view.fog.HidesMesh(chunk);
                         });
    }
    glFrontFace(GL_CW);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return draws;
}

int MeshPass::DrawShadows(const std::vector<Item>& items, const View& view, Vec3 lightDirection) {
    if (!_shadowProgram.IsValid()) {
        return 0;
    }
    // Group the casters by mesh (a shadow has no material) and stream their transforms in that
    // order.
    _order.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].castShadows && items[i].shadowInView) {
            _order.push_back(static_cast<int>(i));
        }
    }
    if (_order.empty()) {
        return 0;
    }
    std::sort(_order.begin(), _order.end(), [&items](int a, int b) {
        const Item& left = items[static_cast<size_t>(a)];
        const Item& right = items[static_cast<size_t>(b)];
        return left.mirrored != right.mirrored ? right.mirrored
                                               : left.shadowMesh < right.shadowMesh;
    });
    _shadowInstances.Clear();
    for (int index : _order) {
        const Mat4& model = items[static_cast<size_t>(index)].localToWorld;
        float* out = _shadowInstances.Append();
        CopyMatrix(&model[0][0], 16, out);
    }
    _shadowInstances.Upload();
    glUseProgram(_shadowProgram.Id());
    glUniformMatrix4fv(_shadow.viewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniform3fv(_shadow.lightDirection, 1, &lightDirection[0]);
    glUniform4f(_shadow.color, 0.0f, 0.0f, 0.0f, SHADOW_OPACITY);
    glUniform3fv(_shadow.cameraPosition, 1, &view.cameraPosition[0]);
    const Vec2 fogRange = FogRange(view);
    glUniform2f(_shadow.fogRange, fogRange.x, fogRange.y);

    // Depth tested against the ground (pulled slightly towards the camera so it wins over the
    // plane it lies on) but not written; the stencil marks shadowed pixels so a pixel under two
    // casters, or under two faces of one caster, is darkened once. Squashed onto the ground and
    // seen from above, the faces that face the light keep their winding and the others turn
    // over; those others lie under the first ones, so culling them halves the work.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -4.0f);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Instances are in _order's order, so each run's first instance is its first entry.
    BuildRuns(items, SameShadow);
    int draws = 0;
    for (const Run& run : _runs) {
        const Item& lead = items[static_cast<size_t>(_order[run.first])];
        glFrontFace(lead.mirrored ? GL_CCW : GL_CW);
        draws += DrawRun(*lead.shadowMesh, _shadowInstances, run, lead.localToWorld, true,
                         [&view, lightDirection](const Sphere& chunk) {
                             const Sphere shadow =
                                 ShadowSphere(chunk.center, chunk.radius, lightDirection);
                             return SphereInFrustum(view.frustum, shadow.center, shadow.radius) &&
                                    !view.fog.HidesShadow(shadow);
                         });
    }
    glFrontFace(GL_CW);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    return draws;
}

}  // namespace engine
