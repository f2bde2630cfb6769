// GPU copies of the meshes the renderer draws: one vertex array (positions, normals, uvs and
// colours interleaved, in attribute slots 0, 1, 9 and 10) and one index buffer per Mesh, uploaded
// the first time the mesh is drawn and keyed by its address. The cache holds the mesh's shared
// pointer, so the address cannot be reused for another mesh while the entry lives; entries nobody
// else holds any more are dropped by EvictUnused. A mesh's shadow proxy is uploaded with it, as an
// entry of its own. Needs a current GL ES 3.0 context for every call and for destruction.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/math/bounds.h"
#include "engine/render/mesh.h"

namespace engine {

struct GpuMesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;  // 0: nothing to draw (an empty or rejected mesh)
    Bounds bounds;       // the mesh's local bounds
    // The uploaded shadow proxy of the mesh, or this entry itself when it has none.
    const GpuMesh* shadow = nullptr;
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

    // Frees the GL objects of meshes only the cache still holds. Cheap enough to call every few
    // hundred frames; allocates nothing.
    void EvictUnused();

    size_t Size() const { return _entries.size(); }

private:
    static void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Release(GpuMesh& gpu);

    std::unordered_map<const Mesh*, GpuMesh> _entries;
};

}  // namespace engine
