// GPU copies of the meshes the renderer draws: one vertex array (positions, normals, uvs and
// colours interleaved, in attribute slots 0, 1, 9 and 10; normals packed in 10 bits an axis,
// colours as half floats; colours all white are not stored but read from the constant value
// SetConstantAttributes gives that slot, as are the uvs of a mesh without a full set) and one
// index buffer per Mesh, uploaded the first time the mesh is drawn and keyed by its address. The
// cache holds the mesh's shared pointer, so the address cannot be reused for another mesh while
// the entry lives; entries nobody else holds any more are dropped by EvictUnused. A mesh's shadow
// proxy is uploaded with it, as an entry of its own. A large mesh (a level's scenery in one piece)
// is also uploaded with its triangles grouped into chunks by where they lie, so that a copy of it
// drawn alone can leave out the chunks outside the view. Needs a current GL ES 3.0 context for
// every call and for destruction.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/render/mesh.h"

namespace engine {

// Triangles of a chunked mesh that lie close together: a range of its chunked index buffer and a
// sphere around them, in the mesh's own space.
struct GpuChunk {
    int firstIndex = 0;
    int indexCount = 0;
    Vec3 center{0.0f};
    float radius = 0.0f;
};

struct GpuMesh {
    // Meshes of at least this many triangles are chunked.
    static constexpr size_t CHUNKED_TRIANGLES = 1024;

    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;  // 0: nothing to draw (an empty or rejected mesh)
    Bounds bounds;       // the mesh's local bounds
    // A chunked mesh's second vertex array: the same vertices, with an index buffer holding the
    // triangles chunk after chunk. Not chunked: no array and no chunks.
    unsigned chunkedVertexArray = 0;
    unsigned chunkedIndexBuffer = 0;
    std::vector<GpuChunk> chunks;
    // The uploaded shadow proxy of the mesh, or this entry itself when it has none, and the
    // radius on screen in pixels below which it is drawn in the mesh's place.
    const GpuMesh* shadow = nullptr;
    float standInBelowPixels = 0.0f;
    std::shared_ptr<const Mesh> mesh;
};

class MeshCache {
public:
    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;
    ~MeshCache();

    // The uploaded copy of `mesh`, uploading it on first use. A mesh with normals or uvs of the
    // wrong length gets default ones (facing up; (0, 0)), warned once; one whose indices run past
    // its vertices is logged once (naming it) and cached as nothing to draw. Never null for a
    // non-null mesh.
    const GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh);

    // Gives the uv and colour slots the values a mesh that does not store them reads: (0, 0) and
    // white. A slot's constant value is the context's, not a vertex array's; call before drawing.
    static void SetConstantAttributes();

    // Frees the GL objects of meshes only the cache still holds. Cheap enough to call every few
    // hundred frames; allocates nothing.
    void EvictUnused();

    size_t Size() const { return _entries.size(); }
    // Meshes uploaded and released so far: a change tells that GL storage came or went.
    uint64_t Changes() const { return _changes; }

private:
    static void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void UploadChunks(const Mesh& mesh, GpuMesh& gpu);
    static void Release(GpuMesh& gpu);

    std::unordered_map<const Mesh*, GpuMesh> _entries;
    uint64_t _changes = 0;
};

}  // namespace engine
