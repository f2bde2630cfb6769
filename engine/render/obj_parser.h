// Reads Wavefront OBJ text into a Mesh. Supported: `v x y z` (extra values ignored), `vt u [v]`,
// `vn x y z`, `f` with corners written v, v/vt, v//vn or v/vt/vn, faces of three or more corners
// (polygons are fanned from their first corner), negative (relative) indices, and `s` smoothing
// groups. Faces whose corners do not all name a normal get computed ones: smooth (shared by the
// faces of the same smoothing group around a position) inside a group `s 1`..`s N`, flat (the
// face's own normal) with `s off`, `s 0` or no `s` line. Other statements (o, g, usemtl, mtllib,
// l, ...) are ignored. Vertex data must come before the faces that use it.
//
// Positions are taken in the engine's axes as written (no mirroring) and the corner order is
// kept, so a face keeps facing where cross(b - a, c - a) points.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/mesh.h"

namespace engine {

class ObjParser {
public:
    struct Result {
        // Empty (no vertices, no triangles) when `error` is set.
        Mesh mesh;
        // "<file>:<line>: <fault>" for the first fault, or empty.
        std::string error;
    };

    // `file` names the text in messages and becomes the mesh's name.
    static Result Parse(std::string_view text, std::string_view file);
};

}  // namespace engine
