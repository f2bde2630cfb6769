// The modelling kit's shapes: closed surfaces wound outwards with normals that agree, bounds that
// are the sizes asked for, caps where a shape has ends, flat normals on hard shapes and shared
// ones on round shapes.
#include "engine/render/shape_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/polygon_triangulator.h"
#include "tests/fixtures/closed_surface.h"
#include "tests/fixtures/expect_vec.h"

namespace {

using engine::Mesh;
using engine::ShapeBuilder;
using engine::Vec2;
using engine::Vec3;
using fixtures::FaceCross;
using fixtures::OpenEdges;
using fixtures::SignedVolume;

// Builds each shape with known arguments and measures the mesh that comes back. A table of shapes
// runs through one parameterized test for holes, winding, normals, bounds and, where a row gives
// one, volume; separate tests then look at end caps, shared normals, a self-crossing outline and
// the triangulator on its own. Expected areas and volumes are those of regular polygons, not
// circles, because a round shape with n sides encloses less than the ideal one. The helpers below
// supply those numbers, so a wrong helper makes a good mesh fail.
constexpr float PI = std::numbers::pi_v<float>;

// The area of the faces whose normal is within a few degrees of `direction`.
float AreaFacing(const Mesh& mesh, Vec3 direction) {
    // The cross product of two edges is twice as long as the triangle's area, hence the 0.5 below.
    // A triangle without area normalizes to NaN, which fails the comparison, so it adds nothing.
    float area = 0.0f;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3 face = FaceCross(mesh, t);
        // 0.999 is the cosine of about 2.6 degrees, tight enough that the sloping sides of a
        // frustum or cone are not counted as caps.
        if (glm::dot(glm::normalize(face), direction) > 0.999f) {
            area += 0.5f * glm::length(face);
        }
    }
    return area;
}

// Splits a regular polygon, its corners on the circle, into `sides` triangles that meet at the
// centre. For 16 sides and radius 1 this gives 8 * sin(22.5 degrees) = 3.06 where the circle has
// 3.14, a gap far wider than the 0.1 % allowed on volumes.
float PolygonArea(int sides, float radius) {
    return 0.5f * static_cast<float>(sides) * radius * radius * std::sin(2.0f * PI / sides);
}

struct Shape {
    std::string label;
    std::function<Mesh()> build;
    // Full extents of the expected bounds, not half extents.
    Vec3 size;
    float volume;  // < 0: not checked
    // Set for hard shapes, whose vertices can't be shared between faces that point different ways.
    bool flat;     // every vertex normal is its face's
};

// gtest finds this overload through the parameter's type and uses it in failure messages, so a
// failing row shows its label.
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.label;
}

// An L seen from the side, centred on the origin, 2 deep and 1.5 high.
const std::vector<Vec2> L_OUTLINE = {{-1, -0.75f}, {1, -0.75f}, {1, -0.25f},
                                     {0, -0.25f},  {0, 0.75f},  {-1, 0.75f}};

// A box a x b x c with its edges cut by r: the box inside the cuts grown by a diamond of r.
float BevelledVolume(float a, float b, float c, float r) {
    // The terms are the inner box, a slab of thickness r on each face, a triangular prism along
    // each edge (four per direction, r * r / 2 in section) and eight corner pieces that make one
    // octahedron. For 2 x 1 x 3 cut by 0.2 they are 2.496 + 2.672 + 0.384 + 0.011 = 5.563, against
    // 6 for the sharp box.
    const float ia = a - 2 * r, ib = b - 2 * r, ic = c - 2 * r;
    return ia * ib * ic + 2 * r * (ia * ib + ib * ic + ic * ia) + 2 * r * r * (ia + ib + ic) +
           4.0f / 3.0f * r * r * r;
}

class ShapeTest : public ::testing::TestWithParam<Shape> {};

// Measures one row's mesh from the outside in: array sizes first, since the loop below indexes
// normals by vertex, then bounds, closedness and volume, and last the normals at each triangle's
// corners.
TEST_P(ShapeTest, IsClosedWoundOutwardsWithAgreeingUnitNormalsAndFillsItsSize) {
    const Shape& shape = GetParam();
    const Mesh mesh = shape.build();
    ASSERT_FALSE(mesh.Empty());
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
    fixtures::ExpectNear(mesh.bounds.Size(), shape.size, 1e-4f, "size");
    fixtures::ExpectNear(mesh.bounds.Center(), Vec3(0.0f), 1e-4f, "centre");
    EXPECT_EQ(OpenEdges(mesh), 0) << "holes or faces wound against their neighbours";
    // The sign tells inside from outside only on a closed surface, so read a failure here together
    // with the edge count above.
    EXPECT_GT(SignedVolume(mesh), 0.0f) << "faces point inwards";
    // Rows that give -1 skip this but still need a positive volume. The tolerance is relative: a
    // volume of 6 may be off by 0.006.
    if (shape.volume > 0.0f) {
        EXPECT_NEAR(SignedVolume(mesh), shape.volume, shape.volume * 1e-3f);
    }
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        // A triangle without area gives NaN here and fails the comparisons below, so a builder
        // must not emit collapsed triangles.
        const Vec3 face = glm::normalize(FaceCross(mesh, t));
        for (int k = 0; k < 3; ++k) {
            const Vec3 normal = mesh.normals[mesh.indices[t + k]];
            ASSERT_NEAR(glm::length(normal), 1.0f, 1e-4f) << "triangle " << t / 3;
            // Smooth normals may lean away from the face, but by less than 90 degrees.
            ASSERT_GT(glm::dot(normal, face), 0.0f)
                << "normal against the winding, triangle " << t / 3;
            if (shape.flat) {
                // 0.9999 allows a lean of about 0.8 degrees, enough for rounding but not for a
                // normal averaged over two faces of these shapes.
                ASSERT_GT(glm::dot(normal, face), 0.9999f) << "not flat, triangle " << t / 3;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kit, ShapeTest,
    ::testing::Values(Shape{"SharpBox",
                            [] {
                                return ShapeBuilder::BevelledBox({2, 1, 3}, 0);
                            },
                            {2, 1, 3},
                            6,
                            true},
                      Shape{"BevelledBox",
                            [] {
                                return ShapeBuilder::BevelledBox({2, 1, 3}, 0.2f);
                            },
                            {2, 1, 3},
                            BevelledVolume(2, 1, 3, 0.2f),
                            true},
                      Shape{"RoundedBox",
                            [] {
                                return ShapeBuilder::RoundedBox({2, 1, 3}, 0.3f, 3);
                            },
                            {2, 1, 3},
                            -1,
                            false},
                      Shape{"RoundedBoxRoundToTheMiddle",
                            [] {
                                // The radius is half of the width and height, so the flat part
                                // shrinks to nothing along x and y while 1 remains along z. Strips
                                // of zero width must be dropped, not emitted.
                                return ShapeBuilder::RoundedBox({1, 1, 2}, 0.5f, 2);
                            },
                            {1, 1, 2},
                            -1,
                            false},
                      Shape{"Wedge",
                            [] {
                                // A top of 0 ends in an edge, which leaves half of the 1 x 2 x 4
                                // box: 4.
                                return ShapeBuilder::Wedge({1, 2, 4}, 0);
                            },
                            {1, 2, 4},
                            4,
                            true},
                      Shape{"WedgeWithATop",
                            [] {
                                // The top is a fraction of the base: the section averages (1 +
                                // 0.5) / 2 = 0.75 of the full one, and 0.75 * 8 = 6.
                                return ShapeBuilder::Wedge({1, 2, 4}, 0.5f);
                            },
                            {1, 2, 4},
                            6,
                            true},
                      Shape{"Cylinder",
                            [] {
                                // A top of 1 keeps the base's width all the way up. The side count
                                // is a multiple of 4, so corners can lie on both the x and z axes
                                // and the bounds can reach the full 2.
                                return ShapeBuilder::Frustum({2, 3, 2}, 1, 16, true);
                            },
                            {2, 3, 2},
                            PolygonArea(16, 1) * 3,
                            false},
                      Shape{"FacetedCylinder",
                            [] {
                                return ShapeBuilder::Frustum({2, 3, 2}, 1, 8, false);
                            },
                            {2, 3, 2},
                            PolygonArea(8, 1) * 3,
                            true},
                      Shape{"Cone",
                            [] {
                                // A cone holds a third of its prism, and the height of 3 cancels
                                // that third, which leaves the base area alone.
                                return ShapeBuilder::Frustum({2, 3, 2}, 0, 16, true);
                            },
                            {2, 3, 2},
                            PolygonArea(16, 1),
                            false},
                      Shape{"Sphere",
                            [] {
                                return ShapeBuilder::Sphere({1, 2, 1}, 12);
                            },
                            {1, 2, 1},
                            -1,
                            false},
                      Shape{"ConcaveExtrusion",
                            [] { return ShapeBuilder::Extrusion(L_OUTLINE, 0.5f, 0); },
                            {0.5f, 1.5f, 2},
                            0.5f * 2.0f,
                            true},
                      Shape{"BevelledExtrusion",
                            [] { return ShapeBuilder::Extrusion(L_OUTLINE, 0.5f, 0.1f); },
                            {0.5f, 1.5f, 2},
                            -1,
                            true},
                      // A tyre: a ring closed by repeating its first point.
                      Shape{"LatheRing",
                            [] {
                                // Points are (distance from the axis, height). None lies on the
                                // axis, so the hole stays open and only the repeated first point
                                // closes the profile.
                                const std::vector<Vec2> ring = {{0.5f, -0.2f},
                                                                {1, -0.2f},
                                                                {1, 0.2f},
                                                                {0.5f, 0.2f},
                                                                {0.5f, -0.2f}};
                                return ShapeBuilder::Lathe(ring, 24, false);
                            },
                            {2, 0.4f, 2},
                            (PolygonArea(24, 1) - PolygonArea(24, 0.5f)) * 0.4f,
                            false},
                      Shape{"LatheOnTheAxis",
                            [] {
                                // Starts and ends at distance 0, so the axis itself closes the
                                // profile and no point needs repeating.
                                const std::vector<Vec2> dome = {
                                    {0, -0.5f}, {1, -0.5f}, {1, 0}, {0.5f, 0.5f}, {0, 0.5f}};
                                return ShapeBuilder::Lathe(dome, 12, true);
                            },
                            {2, 1, 2},
                            -1,
                            false}),
    [](const auto& info) { return info.param.label; });

TEST(ShapeBuilderCaps, RoundShapesHaveFlatCapsOnTheirEndsAndNoneAtAConesTip) {
    struct Case {
        const char* label;
        // Fraction of the base's radius, which is 1 here, so it is also the top's radius.
        float top;
        float topArea;
    };
    for (const Case& c : {Case{"cylinder", 1, PolygonArea(10, 1)},
                          Case{"frustum", 0.5f, PolygonArea(10, 0.5f)}, Case{"cone", 0, 0}}) {
        const Mesh mesh = ShapeBuilder::Frustum({2, 1, 2}, c.top, 10, true);
        // The base is the same in all three cases: 5 * sin(36 degrees) = 2.94. The top shrinks
        // with the square of its radius, to 0.73 for the frustum.
        EXPECT_NEAR(AreaFacing(mesh, {0, -1, 0}), PolygonArea(10, 1), 1e-4f) << c.label;
        EXPECT_NEAR(AreaFacing(mesh, {0, 1, 0}), c.topArea, 1e-4f) << c.label;
    }
    const Mesh extrusion = ShapeBuilder::Extrusion(L_OUTLINE, 1, 0);
    // The L is a 2 x 0.5 foot and a 1 x 1 upright, 2 in all. A cap that filled the notch would
    // measure more.
    EXPECT_NEAR(AreaFacing(extrusion, {1, 0, 0}), 2.0f, 1e-4f);
    EXPECT_NEAR(AreaFacing(extrusion, {-1, 0, 0}), 2.0f, 1e-4f);
}

TEST(ShapeBuilderSmoothing, RoundedBoxesShareNormalsWhereTheirFacesMeetAndBevelsDoNot) {
    // Rounded: wherever two vertices coincide they carry the same normal, so no edge shows.
    const Mesh rounded = ShapeBuilder::RoundedBox({1, 1, 1}, 0.2f, 2);
    std::map<std::tuple<long, long, long>, Vec3> seen;
    for (size_t i = 0; i < rounded.positions.size(); ++i) {
        // Rounding to steps of 0.0001 lets corners computed along different faces share a key
        // despite float noise: 0.30001 and 0.29999 both become 3000.
        const Vec3 p = rounded.positions[i] * 1e4f;
        const auto key = std::make_tuple(std::lround(p.x), std::lround(p.y), std::lround(p.z));
        // emplace keeps the first normal stored for a position, so later vertices there are
        // compared with that one.
        const auto [it, added] = seen.emplace(key, rounded.normals[i]);
        if (!added) {
            ASSERT_GT(glm::dot(it->second, rounded.normals[i]), 0.9999f) << "vertex " << i;
        }
    }
    // Bevelled: the chamfer between the top and the front faces both ways at 45 degrees.
    const Mesh bevelled = ShapeBuilder::BevelledBox({1, 1, 1}, 0.2f);
    EXPECT_GT(AreaFacing(bevelled, glm::normalize(Vec3(0, 1, 1))), 0.0f);
    // The cut takes 0.2 from both sides of the top, which leaves a 0.6 x 0.6 square.
    EXPECT_NEAR(AreaFacing(bevelled, {0, 1, 0}), 0.6f * 0.6f, 1e-4f);
}

TEST(ShapeBuilderOutline, AnOutlineThatCrossesItselfGivesNothing) {
    // The first and third edges cross at (0.5, 0.5). The two lobes wind opposite ways and their
    // signed areas cancel to zero, so the outline has no inside to fill.
    const std::vector<Vec2> bowtie = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    EXPECT_TRUE(ShapeBuilder::Extrusion(bowtie, 1, 0).Empty());
}

TEST(PolygonTriangulatorTest, ConcaveOutlinesSplitIntoTrianglesThatCoverThemOnce) {
    // Four of the eight corners point inwards, where a careless cut would leave the outline; the L
    // has one such corner. Both outlines run counter-clockwise.
    const std::vector<Vec2> star = {{0, -1}, {0.3f, -0.3f}, {1, 0},  {0.3f, 0.3f},
                                    {0, 1},  {-0.3f, 0.3f}, {-1, 0}, {-0.3f, -0.3f}};
    for (const std::vector<Vec2>& polygon : {L_OUTLINE, star}) {
        const std::vector<uint32_t> triangles = engine::PolygonTriangulator::Triangulate(polygon);
        // A simple polygon of n corners splits into n - 2 triangles without new points: 4 for the
        // L, 6 for the star.
        ASSERT_EQ(triangles.size(), 3 * (polygon.size() - 2));
        float area = 0.0f;
        for (size_t t = 0; t < triangles.size(); t += 3) {
            const Vec2 a = polygon[triangles[t]], b = polygon[triangles[t + 1]],
                       c = polygon[triangles[t + 2]];
            // Twice the triangle's signed area, positive when its corners run counter-clockwise
            // like the outline.
            const float doubled = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            EXPECT_GT(doubled, 0.0f) << "triangle " << t / 3 << " is turned over";
            area += doubled;
        }
        EXPECT_NEAR(area, ShapeBuilder::SignedArea(polygon), 1e-5f);
    }
}

}  // namespace
