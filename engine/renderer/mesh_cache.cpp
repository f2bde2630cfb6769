// MeshCache: uploads meshes once and frees the ones the scene no longer uses.
#include "engine/renderer/mesh_cache.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/packing.hpp>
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
// A chunked mesh is cut into at most this many cells along its longest side (fewer along the
// other), over its two longest axes.
constexpr float CELLS_ALONG_LONGEST = 16.0f;

// Bytes per vertex of what a mesh stores: its position as floats, its normal packed into 10 bits
// per axis, its UVs as floats (tiled UVs need a float's range), its colours as four half floats
// if any is not white. What a mesh leaves out reads as the constant value the lit pass sets
// (MeshCache::SetConstantAttributes). UVs all (0, 0) are stored all the same: meshes that read
// both the uv and the colour from the constants (an untextured primitive) made the software
// rasteriser compile vertex programs again every few frames of a steady scene.
constexpr GLsizei POSITION_BYTES = 3 * sizeof(float);
constexpr GLsizei NORMAL_BYTES = sizeof(uint32_t);
constexpr GLsizei UV_BYTES = 2 * sizeof(float);
constexpr GLsizei COLOR_BYTES = 4 * sizeof(uint16_t);

struct VertexLayout {
    bool uvs = false;
    bool colors = false;

    GLsizei ColorOffset() const { return POSITION_BYTES + NORMAL_BYTES + (uvs ? UV_BYTES : 0); }
    GLsizei Stride() const { return ColorOffset() + (colors ? COLOR_BYTES : 0); }
};

void SetUpVertexAttributes(const VertexLayout& layout) {
    const GLsizei stride = layout.Stride();
    glEnableVertexAttribArray(POSITION_SLOT);
    glVertexAttribPointer(POSITION_SLOT, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(NORMAL_SLOT);
    glVertexAttribPointer(NORMAL_SLOT, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                          reinterpret_cast<const void*>(static_cast<size_t>(POSITION_BYTES)));
    if (layout.uvs) {
        glEnableVertexAttribArray(UV_SLOT);
        glVertexAttribPointer(
            UV_SLOT, 2, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(static_cast<size_t>(POSITION_BYTES + NORMAL_BYTES)));
    }
    if (layout.colors) {
        glEnableVertexAttribArray(COLOR_SLOT);
        glVertexAttribPointer(
            COLOR_SLOT, 4, GL_HALF_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(static_cast<size_t>(layout.ColorOffset())));
    }
}

// A unit normal in the signed 2_10_10_10 layout GL reads (x in the low bits).
uint32_t PackNormal(Vec3 n) {
    return glm::packSnorm3x10_1x2(Vec4(n, 0.0f));
}

void Append(std::vector<uint8_t>& bytes, const void* data, size_t size) {
    const auto* from = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), from, from + size);
}

}  // namespace

// Frees only the GL objects by hand; the map then drops its entries itself.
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
    ++_changes;
    gpu.mesh = mesh;
    gpu.bounds = mesh->bounds;
    gpu.standInBelowPixels = mesh->standInBelowPixels;
    Upload(*mesh, gpu);
    gpu.shadow = shadow != nullptr && shadow->indexCount > 0 ? shadow : &gpu;
    return &gpu;
}

void MeshCache::SetConstantAttributes() {
    glVertexAttrib2f(UV_SLOT, 0.0f, 0.0f);
    glVertexAttrib4f(COLOR_SLOT, 1.0f, 1.0f, 1.0f, 1.0f);
}

void MeshCache::EvictUnused() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        // A proxy is also held by its mesh, so it goes in the round after its mesh did (by then
        // no entry points at it).
        if (it->second.mesh.use_count() == 1) {
            ++_changes;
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
    VertexLayout layout;
    layout.uvs = uvsUsable;
    layout.colors = colorsUsable && std::any_of(mesh.colors.begin(), mesh.colors.end(),
                                                [](Vec3 c) { return c != VEC3_ONE; });
    // Uploading happens once per mesh, so this temporary is not a per-frame cost.
    std::vector<uint8_t> vertices;
    vertices.reserve(vertexCount * static_cast<size_t>(layout.Stride()));
    for (size_t i = 0; i < vertexCount; ++i) {
        Append(vertices, &mesh.positions[i], POSITION_BYTES);
        const uint32_t normal = PackNormal(normalsUsable ? mesh.normals[i] : VEC3_UP);
        Append(vertices, &normal, NORMAL_BYTES);
        if (layout.uvs) {
            Append(vertices, &mesh.uvs[i], UV_BYTES);
        }
        if (layout.colors) {
            const Vec3 c = mesh.colors[i];
            const uint64_t color = glm::packHalf4x16(Vec4(c, 1.0f));
            Append(vertices, &color, COLOR_BYTES);
        }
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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size()), vertices.data(),
                 GL_STATIC_DRAW);
    SetUpVertexAttributes(layout);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = indexCount;
    UploadChunks(mesh, gpu);
    if (gpu.chunkedVertexArray != 0) {
        glBindVertexArray(gpu.chunkedVertexArray);
        SetUpVertexAttributes(layout);  // reads the bound vertex buffer
        glBindVertexArray(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void MeshCache::UploadChunks(const Mesh& mesh, GpuMesh& gpu) {
    const size_t triangles = static_cast<size_t>(gpu.indexCount) / 3;
    if (triangles < GpuMesh::CHUNKED_TRIANGLES) {
        return;
    }
    // Cells over the two longest axes of the bounds; each triangle goes to the cell of its
    // centroid.
    const Vec3 size = mesh.bounds.Size();
    int a = 0;
    int b = 1;
    if (size[2] > size[a] || size[2] > size[b]) {
        (size[a] < size[b] ? a : b) = 2;
    }
    const float longest = std::max(size[a], size[b]);
    if (!(longest > 0.0f)) {
        return;
    }
    const float cellSize = longest / CELLS_ALONG_LONGEST;
    const auto cellsAlong = [cellSize](float extent) {
        return std::max(1, static_cast<int>(std::ceil(extent / cellSize)));
    };
    const int columns = cellsAlong(size[a]);
    const int rows = cellsAlong(size[b]);
    const auto cellOf = [&](Vec3 p) {
        const int column =
            std::clamp(static_cast<int>((p[a] - mesh.bounds.min[a]) / cellSize), 0, columns - 1);
        const int row =
            std::clamp(static_cast<int>((p[b] - mesh.bounds.min[b]) / cellSize), 0, rows - 1);
        return static_cast<size_t>(row * columns + column);
    };
    // Uploading happens once per mesh, so these temporaries are not a per-frame cost.
    std::vector<size_t> cells(triangles);
    std::vector<size_t> counts(static_cast<size_t>(columns * rows) + 1, 0);
    for (size_t t = 0; t < triangles; ++t) {
        const Vec3 centroid =
            (mesh.positions[mesh.indices[3 * t]] + mesh.positions[mesh.indices[3 * t + 1]] +
             mesh.positions[mesh.indices[3 * t + 2]]) /
            3.0f;
        cells[t] = cellOf(centroid);
        ++counts[cells[t] + 1];
    }
    for (size_t c = 1; c < counts.size(); ++c) {
        counts[c] += counts[c - 1];
    }
    std::vector<uint32_t> chunked(triangles * 3);
    std::vector<size_t> next(counts.begin(), counts.end() - 1);
    for (size_t t = 0; t < triangles; ++t) {
        const size_t at = 3 * next[cells[t]]++;
        for (size_t k = 0; k < 3; ++k) {
            chunked[at + k] = mesh.indices[3 * t + k];
        }
    }
    for (size_t c = 0; c + 1 < counts.size(); ++c) {
        if (counts[c] == counts[c + 1]) {
            continue;
        }
        Bounds box{mesh.positions[chunked[3 * counts[c]]], mesh.positions[chunked[3 * counts[c]]]};
        for (size_t i = 3 * counts[c]; i < 3 * counts[c + 1]; ++i) {
            box.min = glm::min(box.min, mesh.positions[chunked[i]]);
            box.max = glm::max(box.max, mesh.positions[chunked[i]]);
        }
        GpuChunk& chunk = gpu.chunks.emplace_back();
        chunk.firstIndex = static_cast<int>(3 * counts[c]);
        chunk.indexCount = static_cast<int>(3 * (counts[c + 1] - counts[c]));
        chunk.center = box.Center();
        chunk.radius = 0.5f * glm::length(box.Size());
    }
    if (gpu.chunks.size() < 2) {
        gpu.chunks.clear();
        return;
    }
    // The vertex array gets its attributes from Upload, which knows the vertices' layout.
    glGenVertexArrays(1, &gpu.chunkedVertexArray);
    glGenBuffers(1, &gpu.chunkedIndexBuffer);
    glBindVertexArray(gpu.chunkedVertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.chunkedIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(chunked.size() * sizeof(uint32_t)), chunked.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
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
    if (gpu.chunkedVertexArray != 0) {
        glDeleteVertexArrays(1, &gpu.chunkedVertexArray);
    }
    if (gpu.chunkedIndexBuffer != 0) {
        glDeleteBuffers(1, &gpu.chunkedIndexBuffer);
    }
    gpu = GpuMesh{};
}

}  // namespace engine
