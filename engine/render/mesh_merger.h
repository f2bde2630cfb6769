// Merges parts into one mesh, each part placed by its own transform and painted with its own
// colour (the mesh's vertex colours), so a model of many parts is drawn in one call with one
// material. A mirroring transform (negative determinant) keeps the part's faces outwards.
#pragma once

#include <string>

#include "engine/render/mesh.h"

namespace engine {

class MeshMerger {
public:
    // How a part's colours are painted: its own vertex colours (white without) times `tint`,
    // then mixed `fade` (0..1) of the way towards `fadeTo`.
    struct Paint {
        Vec3 tint{1.0f};
        float fade = 0.0f;
        Vec3 fadeTo{0.0f};

        Vec3 Apply(Vec3 color) const;
    };

    explicit MeshMerger(std::string name);

    // Appends `part` transformed by `transform` (positions; normals by its inverse transpose).
    void Add(const Mesh& part, const Mat4& transform, const Paint& paint);
    size_t TriangleCount() const { return _mesh.TriangleCount(); }
    // The merged mesh with its bounds; the merger is empty afterwards.
    Mesh Take();

private:
    Mesh _mesh;
};

}  // namespace engine
