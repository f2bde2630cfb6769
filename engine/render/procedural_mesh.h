// Builders for the engine's primitive meshes. Every primitive is unit sized and centred on the
// origin (it fits the box from -0.5 to 0.5 on each axis; the plane lies flat at y = 0), with
// outward normals and UVs in [0, 1]. Segment counts below the minimum are raised to it.
#pragma once

#include "engine/render/mesh.h"

namespace engine {

class ProceduralMesh {
public:
    static constexpr int MIN_ROUND_SEGMENTS = 3;
    static constexpr int MIN_SPHERE_RINGS = 2;

    // A cube of side 1: four vertices per face so each face has its own normal and a full UV
    // square.
    static Mesh Box();
    // A square of side 1 in the xz plane facing +y, split into segments x segments quads; u runs
    // along +x, v along +z.
    static Mesh Plane(int segments = 1);
    // Diameter 1 and height 1 along y, `segments` around, with flat caps. The side's u runs once
    // around (a seam of doubled vertices where it wraps), v from bottom to top.
    static Mesh Cylinder(int segments = 24);
    // Diameter 1, `segments` around and `rings` from the bottom pole to the top one (UV sphere).
    static Mesh Sphere(int segments = 24, int rings = 16);
    // Diameter 1: an icosahedron whose faces are split in four `subdivisions` times, the new
    // corners pushed out onto the sphere (20 * 4^n triangles). Its facets are alike in size, so
    // it follows the sphere as closely as a UV sphere of more than twice the triangles (2
    // subdivisions: within 1.3 % of the radius, as Sphere(24, 16)). From 1 subdivision on, the
    // six points on the axes are corners and the bounds are the unit box; the icosahedron itself
    // reaches 0.43 along each axis. Not for textures: every uv is (0, 0).
    static Mesh Geosphere(int subdivisions);
};

}  // namespace engine
