// Draws the meshes gathered for a frame: lit by one directional light and ambient light, flat or
// smooth as each material says, with linear distance fog; and their planar shadows, each caster
// squashed onto the ground plane y = 0 along the light and drawn dark and translucent, with the
// stencil buffer (when the framebuffer has one) so overlapping shadows darken only once.
//
// Textured materials have their colour multiplied by the texture, sampled with the mesh's uvs.
//
// Meshes that share a mesh, a material and a handedness go in one instanced draw call, their
// transforms streamed per frame; opaque batches are drawn nearest first so that the depth test
// spares the pixels behind them from shading.
//
// Needs a current GL ES 3.0 context for Initialize, the draws and destruction.
#pragma once

#include <cstdint>

#include <string>
#include <vector>

#include "engine/math/types.h"
#include "engine/renderer/frustum.h"
#include "engine/renderer/gl_program.h"
#include "engine/renderer/instance_buffer.h"

namespace engine {

struct GpuMesh;
struct Material;

class MeshPass {
public:
    // One mesh to draw this frame. The pointers stay valid for the frame (the cache and the
    // renderer components own them).
    struct Item {
        const GpuMesh* mesh = nullptr;
        // What casts its shadow: the mesh's shadow proxy (or the mesh), whatever stand-in the
        // lit pass draws for the mesh.
        const GpuMesh* shadowMesh = nullptr;
        const Material* material = nullptr;
        // GL texture multiplying the material's colour (TextureCache); 0: none, the plain colour.
        unsigned texture = 0;
        Mat4 localToWorld{1.0f};
        float distance = 0.0f;  // from the camera to the mesh's centre, world units
        float radius = 0.0f;    // of a sphere around the mesh, world units
        bool mirrored = false;  // the transform flips handedness (negative determinant)
        bool castShadows = true;
        bool inView = true;        // the mesh's bounds touch the view
        bool shadowInView = true;  // its shadow on the ground touches the view
    };

    // Lighting and fog of the frame, in world space.
    struct View {
        Mat4 viewProjection{1.0f};
        Vec3 cameraPosition{0.0f};
        Vec3 towardsLight{0.0f, 1.0f, 0.0f};  // unit, towards where the light comes from
        Vec3 lightColor{1.0f};
        float ambient = 0.45f;
        Vec4 fogColor{1.0f};
        float fogStart = 0.0f;
        float fogEnd = 1.0f;
        // Of viewProjection, and what the fog hides: a single copy of a chunked mesh draws only
        // its chunks in view.
        Frustum frustum{};
        FogCutoff fog;
    };

    // Shadow darkness: the ground keeps 1 - SHADOW_OPACITY of its colour under a shadow.
    static constexpr float SHADOW_OPACITY = 0.38f;

    MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;
    ~MeshPass();

    bool Initialize(std::string& error);

    // Draws the items at `indices` (into `items`). Opaque draws write depth and are batched and
    // ordered by the pass (nearest batches first); translucent ones (material alpha below 1)
    // blend without depth writes in the order given, neighbours in that order sharing a draw when
    // they can. Returns the draw calls made.
    int DrawMeshes(const std::vector<Item>& items, const std::vector<int>& indices,
                   const View& view, bool translucent);

    // Draws the shadows of the casters whose shadow is in view, along `lightDirection` (the way
    // the light travels, pointing down). Call after the opaque meshes. Casters of one mesh go in
    // one instanced draw call. Returns the draw calls.
    int DrawShadows(const std::vector<Item>& items, const View& view, Vec3 lightDirection);

    // Triangles drawn by the draws since the last call (lit meshes and shadows); resets the
    // count.
    int64_t TakeTriangles() {
        const int64_t triangles = _triangles;
        _triangles = 0;
        return triangles;
    }

private:
    // Consecutive entries of _order drawn in one call; its instances start at firstInstance.
    struct Run {
        size_t first = 0;
        size_t end = 0;
        size_t firstInstance = 0;
        float nearest = 0.0f;  // the smallest depth key among its items
    };
    struct MeshUniforms {
        int viewProjection = -1;
        int color = -1;
        int emission = -1;
        int flat = -1;
        int towardsLight = -1;
        int lightColor = -1;
        int ambient = -1;
        int cameraPosition = -1;
        int fogColor = -1;
        int fogRange = -1;
    };
    struct ShadowUniforms {
        int viewProjection = -1;
        int lightDirection = -1;
        int color = -1;
        int cameraPosition = -1;
        int fogRange = -1;
    };

    // Splits _order into runs of neighbours that `together` lets share a draw call.
    void BuildRuns(const std::vector<Item>& items, bool (*together)(const Item&, const Item&));
    // Draws a run's copies of `mesh` placed by their instances in `instances`: a single copy of a
    // chunked mesh (where `mayChunk`) only the chunks for whose world sphere `inView` says yes.
    // `model` is the first copy's transform. Returns the draw calls; counts the triangles.
    template <class ChunkInView>
    int DrawRun(const GpuMesh& mesh, const InstanceBuffer& instances, const Run& run,
                const Mat4& model, bool mayChunk, const ChunkInView& inView);
    // Draws the chunks of `mesh` (through its chunked vertex array, bound with its instance)
    // that `visible` keeps, neighbours in one call; the draw calls made. Counts the triangles.
    template <class Visible>
    int DrawChunks(const GpuMesh& mesh, const Visible& visible);
    void SetUpLitProgram(const View& view, bool translucent);

    GlProgram _meshProgram;
    GlProgram _shadowProgram;
    MeshUniforms _mesh;
    ShadowUniforms _shadow;
    // Reused every frame: the items of the draw being prepared, in drawing order, their runs,
    // and the per-instance transforms (lit: model and normal matrix; shadows: model).
    std::vector<int> _order;
    std::vector<Run> _runs;
    int64_t _triangles = 0;
    InstanceBuffer _opaqueInstances;
    InstanceBuffer _translucentInstances;
    InstanceBuffer _shadowInstances;
    // Bound for items without a texture so that every mesh runs the same shader.
    unsigned _whiteTexture = 0;
};

}  // namespace engine
