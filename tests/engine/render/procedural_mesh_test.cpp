// The primitives: well-formed data, outward winding that agrees with the normals, unit size.
#include "engine/render/procedural_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <tuple>

#include <glm/geometric.hpp>

#include "tests/fixtures/expect_vec.h"

namespace {

using engine::Mesh;
using engine::ProceduralMesh;
using engine::Vec3;

struct Primitive {
    std::string label;
    std::function<Mesh()> build;
    Vec3 min, max;
    // Enclosed volume for closed shapes, negative for open ones.
    float volume;
    // Whether its uvs map a texture (each face's winding unmirrored, in [0, 1]).
    bool textured = true;
};

// Test names carry the label; gtest prints only it on failure.
void PrintTo(const Primitive& row, std::ostream* out) {
    *out << row.label;
}

float PolygonArea(int sides, float radius) {
    return 0.5f * sides * radius * radius * std::sin(2.0f * std::numbers::pi_v<float> / sides);
}

// Volume of a UV sphere: the rings are frusta of polygonal cross sections.
float UvSphereVolume(int segments, int rings) {
    float volume = 0.0f;
    for (int i = 0; i < rings; ++i) {
        const float a0 = std::numbers::pi_v<float> * i / rings;
        const float a1 = std::numbers::pi_v<float> * (i + 1) / rings;
        // A prismatoid between two similar polygons: h / 3 * (A0 + A1 + sqrt(A0 A1)).
        const float s0 = PolygonArea(segments, 0.5f * std::sin(a0));
        const float s1 = PolygonArea(segments, 0.5f * std::sin(a1));
        const float h = 0.5f * (std::cos(a0) - std::cos(a1));
        volume += h / 3.0f * (s0 + s1 + std::sqrt(s0 * s1));
    }
    return volume;
}

// The icosahedron with its corners 0.5 from the centre: 20 faces of edge a, a = r / sin(72).
float IcosahedronVolume() {
    const float edge = 0.5f / std::sin(2.0f * std::numbers::pi_v<float> / 5.0f);
    return 5.0f * (3.0f + std::sqrt(5.0f)) / 12.0f * edge * edge * edge;
}

float IcosahedronReach() {
    const float phi = std::numbers::phi_v<float>;
    return 0.5f * phi / std::sqrt(1.0f + phi * phi);
}

// The 320 flat facets, the corners on the sphere, leave out 3.4 % of its volume (pi / 6).
float Geosphere2Volume() {
    return 0.50588f;
}

class PrimitiveTest : public ::testing::TestWithParam<Primitive> {};

TEST_P(PrimitiveTest, DataIsWellFormedAndFacesOutwards) {
    const Primitive& p = GetParam();
    const Mesh mesh = p.build();
    ASSERT_FALSE(mesh.Empty());
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);

    for (size_t v = 0; v < mesh.VertexCount(); ++v) {
        EXPECT_NEAR(glm::length(mesh.normals[v]), 1.0f, 1e-5f) << "normal " << v;
        EXPECT_TRUE(!p.textured || (mesh.uvs[v].x >= 0 && mesh.uvs[v].x <= 1 &&
                                    mesh.uvs[v].y >= 0 && mesh.uvs[v].y <= 1))
            << "uv " << v;
    }

    Vec3 areaSum(0.0f);
    float volume = 0.0f;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        ASSERT_LT(std::max({ia, ib, ic}), mesh.VertexCount());
        const Vec3 a = mesh.positions[ia], b = mesh.positions[ib], c = mesh.positions[ic];
        const Vec3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t / 3;
        for (const uint32_t i : {ia, ib, ic}) {
            EXPECT_GT(glm::dot(glm::normalize(face), mesh.normals[i]), 0.2f)
                << "triangle " << t / 3 << " faces against the normal of vertex " << i;
        }
        areaSum += face;
        volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
        // Seen from outside a face winds clockwise on screen; a texture shows unmirrored only if
        // its uvs wind the same way (clockwise with u right and v up).
        const engine::Vec2 du = mesh.uvs[ib] - mesh.uvs[ia], dv = mesh.uvs[ic] - mesh.uvs[ia];
        if (p.textured) {
            EXPECT_LT(du.x * dv.y - du.y * dv.x, 0.0f)
                << "triangle " << t / 3 << " mirrors its uvs";
        }
    }

    fixtures::ExpectNear(mesh.bounds.min, p.min, 1e-5f, "bounds min");
    fixtures::ExpectNear(mesh.bounds.max, p.max, 1e-5f, "bounds max");
    for (const Vec3& position : mesh.positions) {
        EXPECT_TRUE(mesh.bounds.Contains(position));
    }
    if (p.volume > 0.0f) {
        // A closed surface: the area vectors cancel, and the signed volume is positive only when
        // every triangle faces outwards.
        fixtures::ExpectNear(areaSum, Vec3(0.0f), 1e-4f, "open surface");
        EXPECT_NEAR(volume, p.volume, 1e-4f);
    } else {
        EXPECT_GT(areaSum.y, 0.0f) << "the plane faces +y";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveTest,
    ::testing::Values(
        Primitive{"Box", [] { return ProceduralMesh::Box(); }, Vec3(-0.5f), Vec3(0.5f), 1.0f},
        Primitive{"Plane",
                  [] { return ProceduralMesh::Plane(); },
                  {-0.5f, 0, -0.5f},
                  {0.5f, 0, 0.5f},
                  -1.0f},
        Primitive{"Plane4",
                  [] { return ProceduralMesh::Plane(4); },
                  {-0.5f, 0, -0.5f},
                  {0.5f, 0, 0.5f},
                  -1.0f},
        // 8 segments put vertices on both axes, so the bounds reach +-0.5 on x and z.
        Primitive{"Cylinder8", [] { return ProceduralMesh::Cylinder(8); }, Vec3(-0.5f), Vec3(0.5f),
                  PolygonArea(8, 0.5f)},
        // Below the minimum: raised to a triangle prism (its x reaches only cos(120) * 0.5).
        Primitive{"CylinderClamped",
                  [] { return ProceduralMesh::Cylinder(1); },
                  {-0.25f, -0.5f, -0.5f * std::sin(2.0f * std::numbers::pi_v<float> / 3)},
                  {0.5f, 0.5f, 0.5f * std::sin(2.0f * std::numbers::pi_v<float> / 3)},
                  PolygonArea(3, 0.5f)},
        Primitive{"Sphere", [] { return ProceduralMesh::Sphere(8, 4); }, Vec3(-0.5f), Vec3(0.5f),
                  UvSphereVolume(8, 4)},
        Primitive{"SphereDefault",
                  [] { return ProceduralMesh::Sphere(); },
                  {-0.5f, -0.5f, -0.5f},
                  {0.5f, 0.5f, 0.5f},
                  UvSphereVolume(24, 16)},
        // The icosahedron's corners lie 0.5 from the centre, 0.43 along each axis.
        Primitive{"Icosahedron", [] { return ProceduralMesh::Geosphere(0); },
                  Vec3(-IcosahedronReach()), Vec3(IcosahedronReach()), IcosahedronVolume(), false},
        Primitive{"Geosphere2", [] { return ProceduralMesh::Geosphere(2); }, Vec3(-0.5f),
                  Vec3(0.5f), Geosphere2Volume(), false}),
    [](const auto& info) { return info.param.label; });

TEST(ProceduralMeshTest, SegmentCountsShapeTheGrid) {
    const Mesh plane = ProceduralMesh::Plane(4);
    EXPECT_EQ(plane.VertexCount(), 25u);
    EXPECT_EQ(plane.TriangleCount(), 32u);
    // 12 columns of two side vertices plus the seam column, a centre and 12 ring vertices per cap.
    const Mesh cylinder = ProceduralMesh::Cylinder(12);
    EXPECT_EQ(cylinder.VertexCount(), 2u * 13 + 2 * 13);
    EXPECT_EQ(cylinder.TriangleCount(), 2u * 12 + 2 * 12);
    // Pole rows keep one triangle per segment.
    const Mesh sphere = ProceduralMesh::Sphere(10, 5);
    EXPECT_EQ(sphere.VertexCount(), 11u * 6);
    EXPECT_EQ(sphere.TriangleCount(), 2u * 10 * 5 - 2 * 10);
    // Each split adds a corner per edge, each edge made once (Euler: V = E - F + 2).
    for (const auto& [subdivisions, corners, triangles] :
         {std::tuple{0, 12u, 20u}, std::tuple{1, 42u, 80u}, std::tuple{2, 162u, 320u}}) {
        const Mesh geosphere = ProceduralMesh::Geosphere(subdivisions);
        EXPECT_EQ(geosphere.VertexCount(), corners) << subdivisions << " subdivisions";
        EXPECT_EQ(geosphere.TriangleCount(), triangles) << subdivisions << " subdivisions";
    }
}

TEST(ProceduralMeshTest, SmoothNormalsOfTheSpheresPointAwayFromTheirCentre) {
    for (const Mesh& sphere : {ProceduralMesh::Sphere(12, 8), ProceduralMesh::Geosphere(1)}) {
        for (size_t v = 0; v < sphere.VertexCount(); ++v) {
            EXPECT_NEAR(glm::length(sphere.positions[v]), 0.5f, 1e-5f) << sphere.name;
            fixtures::ExpectNear(sphere.normals[v], glm::normalize(sphere.positions[v]), 1e-5f);
        }
    }
}

}  // namespace
