// Triangle mesh data as the renderer will upload it: one position, normal and UV per vertex, and
// three vertex indices per triangle. No GL here; this is plain data that loaders and procedural
// builders fill and tests can inspect.
//
// Conventions: positions in the mesh's local units; normals unit length; UVs with (0, 0) at the
// bottom-left of the texture. A triangle (a, b, c) faces the side that cross(b - a, c - a)
// points to, which is the same side its vertex normals point to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/types.h"

namespace engine {

struct Mesh {
    // Where the mesh came from ("box", "models/car.obj"); used in messages.
    std::string name;
    std::vector<Vec3> positions;
    // Same length as positions.
    std::vector<Vec3> normals;
    // Same length as positions.
    std::vector<Vec2> uvs;
    // A colour per vertex (linear RGB) multiplied with the material's, or empty: white. Models
    // merged from parts (MeshMerger) carry each part's colour here.
    std::vector<Vec3> colors;
    // Three per triangle, each < positions.size().
    std::vector<uint32_t> indices;
    // Local-space box around every position; all zero for an empty mesh.
    Bounds bounds;
    // A coarser mesh of the same shape that stands in for this one where detail cannot be seen:
    // its ground shadow, and the mesh itself where it shows less than `standInBelowPixels` in
    // radius on screen (half its bounds' diagonal); the stand-in's own stand-in, if it has one,
    // takes over below that one's `standInBelowPixels`. The library's primitives keep each
    // stand-in's outline within about a third of a pixel of this one's where it is drawn. Null:
    // the mesh itself is used.
    std::shared_ptr<const Mesh> shadowProxy;
    static constexpr float STAND_IN_BELOW_PIXELS = 8.0f;
    float standInBelowPixels = STAND_IN_BELOW_PIXELS;

    bool Empty() const { return indices.empty(); }
    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }

    // Refits `bounds` to the positions.
    void RecalculateBounds();
    // Lets go of the room the arrays grew into while the mesh was built: for meshes kept for the
    // whole run (a library's), where it is a quarter to a half of their size.
    void ShrinkToFit();
    // Replaces the normals with the area-weighted average of the faces around each vertex
    // (vertices that are not shared between faces end up with their face's normal).
    void RecalculateNormals();
};

}  // namespace engine
