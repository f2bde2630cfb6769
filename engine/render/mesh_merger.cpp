// MeshMerger: parts appended with their transform and paint.
#include "engine/render/mesh_merger.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

namespace engine {

// Gathers parts into one growing mesh. Add appends a part's vertices with defaults filled in, then
// its triangles; positions, normals, uvs and colours grow in step, so an index means the same
// vertex in each. Take computes the bounds, which Add leaves alone.
Vec3 MeshMerger::Paint::Apply(Vec3 color) const {
    return glm::mix(color * tint, fadeTo, fade);
}

MeshMerger::MeshMerger(std::string name) {
    _mesh.name = std::move(name);
}

void MeshMerger::Add(const Mesh& part, const Mat4& transform, const Paint& paint) {
    // The part's index 0 becomes this one: after a part of 24 vertices, the next part's index 3 is
    // written as 27.
    const uint32_t first = static_cast<uint32_t>(_mesh.positions.size());
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
    const bool colored = part.colors.size() == part.positions.size();
    for (size_t i = 0; i < part.positions.size(); ++i) {
        _mesh.positions.push_back(Vec3(transform * Vec4(part.positions[i], 1.0f)));
        const Vec3 n = i < part.normals.size() ? normalMatrix * part.normals[i] : VEC3_UP;
        _mesh.normals.push_back(glm::length(n) > 0.0f ? glm::normalize(n) : VEC3_UP);
        _mesh.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vec2(0.0f));
        _mesh.colors.push_back(paint.Apply(colored ? part.colors[i] : VEC3_ONE));
    }
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const uint32_t a = part.indices[t], b = part.indices[t + 1], c = part.indices[t + 2];
        // Mirroring reverses the winding, so two corners swap.
        if (mirrored) {
            _mesh.indices.insert(_mesh.indices.end(), {first + a, first + c, first + b});
        } else {
            _mesh.indices.insert(_mesh.indices.end(), {first + a, first + b, first + c});
        }
    }
}

Mesh MeshMerger::Take() {
    Mesh merged = std::move(_mesh);
    // A moved-from mesh has no dependable contents, so the next round starts from a fresh one.
    _mesh = Mesh{};
    _mesh.name = merged.name;
    merged.RecalculateBounds();
    return merged;
}

}  // namespace engine
