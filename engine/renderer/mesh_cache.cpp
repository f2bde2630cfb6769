// MeshCache: uploads meshes once and frees the ones the scene no longer uses.
#include "engine/renderer/mesh_cache.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// Attribute slots shared with the mesh shaders.
constexpr GLuint POSITION_SLOT = 0;
constexpr GLuint NORMAL_SLOT = 1;
constexpr GLuint UV_SLOT = 9;  // 2 to 8 hold the lit shader's per-instance matrices
constexpr GLuint COLOR_SLOT = 10;
constexpr int VERTEX_FLOATS = 11;  // position, normal, uv, colour
constexpr GLsizei VERTEX_STRIDE = VERTEX_FLOATS * sizeof(float);

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, gpu] : _entries) {
        Release(gpu);
    }
}

const GpuMesh* MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    if (mesh == nullptr) {
        return nullptr;
    }
    auto found = _entries.find(mesh.get());
    if (found != _entries.end()) {
        return &found->second;
    }
    // The proxy first: entries keep their addresses as the map grows, and `gpu` is made after.
    const GpuMesh* shadow = mesh->shadowProxy != nullptr && mesh->shadowProxy != mesh
                                ? Get(mesh->shadowProxy)
                                : nullptr;
    GpuMesh& gpu = _entries[mesh.get()];
    gpu.mesh = mesh;
    gpu.bounds = mesh->bounds;
    Upload(*mesh, gpu);
    gpu.shadow = shadow != nullptr && shadow->indexCount > 0 ? shadow : &gpu;
    return &gpu;
}

void MeshCache::EvictUnused() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        // A proxy is also held by its mesh, so it goes in the round after its mesh did (by then
        // no entry points at it).
        if (it->second.mesh.use_count() == 1) {
            Release(it->second);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    const size_t vertexCount = mesh.positions.size();
    for (uint32_t index : mesh.indices) {
        if (index >= vertexCount) {
            Log::Error("renderer: mesh '" + mesh.name + "' has index " + std::to_string(index) +
                       " past its " + std::to_string(vertexCount) + " vertices; it is not drawn");
            return;
        }
    }
    if (mesh.indices.size() % 3 != 0) {
        Log::Warning("renderer: mesh '" + mesh.name +
                     "' has an index count that is not a multiple of 3; the last partial "
                     "triangle is ignored");
    }
    const bool normalsUsable = mesh.normals.size() == vertexCount;
    if (!normalsUsable) {
        Log::Warning("renderer: mesh '" + mesh.name + "' has " +
                     std::to_string(mesh.normals.size()) + " normals for " +
                     std::to_string(vertexCount) + " vertices; it is lit as facing up");
    }
    const bool uvsUsable = mesh.uvs.size() == vertexCount;
    if (!uvsUsable) {
        Log::Warning("renderer: mesh '" + mesh.name + "' has " + std::to_string(mesh.uvs.size()) +
                     " uvs for " + std::to_string(vertexCount) +
                     " vertices; a texture on it shows one flat colour");
    }
    const bool colorsUsable = mesh.colors.size() == vertexCount;
    if (!colorsUsable && !mesh.colors.empty()) {
        Log::Warning("renderer: mesh '" + mesh.name + "' has " +
                     std::to_string(mesh.colors.size()) + " colours for " +
                     std::to_string(vertexCount) + " vertices; it is drawn without them");
    }
    // Uploading happens once per mesh, so this temporary is not a per-frame cost.
    std::vector<float> vertices;
    vertices.reserve(vertexCount * VERTEX_FLOATS);
    for (size_t i = 0; i < vertexCount; ++i) {
        const Vec3 p = mesh.positions[i];
        const Vec3 n = normalsUsable ? mesh.normals[i] : VEC3_UP;
        const Vec2 uv = uvsUsable ? mesh.uvs[i] : Vec2(0.0f);
        const Vec3 c = colorsUsable ? mesh.colors[i] : VEC3_ONE;
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.x, c.y, c.z});
    }
    const GLsizei indexCount = static_cast<GLsizei>(mesh.indices.size() / 3 * 3);
    if (indexCount == 0) {
        return;
    }

    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(POSITION_SLOT);
    glVertexAttribPointer(POSITION_SLOT, 3, GL_FLOAT, GL_FALSE, VERTEX_STRIDE, nullptr);
    glEnableVertexAttribArray(NORMAL_SLOT);
    glVertexAttribPointer(NORMAL_SLOT, 3, GL_FLOAT, GL_FALSE, VERTEX_STRIDE,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(UV_SLOT);
    glVertexAttribPointer(UV_SLOT, 2, GL_FLOAT, GL_FALSE, VERTEX_STRIDE,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(COLOR_SLOT);
    glVertexAttribPointer(COLOR_SLOT, 3, GL_FLOAT, GL_FALSE, VERTEX_STRIDE,
                          reinterpret_cast<const void*>(8 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    gpu.indexCount = indexCount;
}

void MeshCache::Release(GpuMesh& gpu) {
    if (gpu.vertexArray != 0) {
        glDeleteVertexArrays(1, &gpu.vertexArray);
    }
    if (gpu.vertexBuffer != 0) {
        glDeleteBuffers(1, &gpu.vertexBuffer);
    }
    if (gpu.indexBuffer != 0) {
        glDeleteBuffers(1, &gpu.indexBuffer);
    }
    gpu = GpuMesh{};
}

}  // namespace engine
