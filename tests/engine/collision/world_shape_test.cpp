// Shape overlap and ray tests on placed shapes, including the cases where world bounding boxes
// overlap but the shapes do not.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/collision/world_shape.h"
#include "engine/math/rotation.h"
#include "tests/fixtures/expect_vec.h"

namespace {

using engine::Quat;
using engine::Ray;
using engine::Vec3;
using engine::WorldShape;

// Checks the overlap, bounds and ray functions on shapes built directly in world space, with no
// scene or collision world. Boxes are given by a centre, three unit axes and half extents, so a
// half of 0.5 means a unit cube; one helper derives the axes from Euler angles and another takes
// them as they come. The overlap table states both the exact answer and whether the axis-aligned
// bounds meet, which singles out the cases only the exact test can reject. The ray table gives the
// distance and normal for hits and checks neither for misses.
WorldShape BoxAt(Vec3 center, Vec3 half, Vec3 eulerDegrees = {0, 0, 0}) {
    const Quat rotation = engine::QuatFromEuler(eulerDegrees);
    const Vec3 axes[3] = {rotation * engine::VEC3_RIGHT, rotation * engine::VEC3_UP,
                          rotation * engine::VEC3_FORWARD};
    return WorldShape::Box(center, axes, half);
}

// Takes axes directly, for orientations awkward to give as Euler angles. They are brought to unit
// length but not made perpendicular, so callers must pass a right-angled set with no zero vector.
WorldShape BoxWithAxes(Vec3 center, Vec3 x, Vec3 y, Vec3 z, Vec3 half) {
    const Vec3 axes[3] = {glm::normalize(x), glm::normalize(y), glm::normalize(z)};
    return WorldShape::Box(center, axes, half);
}

bool BoundsOverlap(const WorldShape& a, const WorldShape& b) {
    const engine::Bounds p = engine::ShapeBounds(a);
    const engine::Bounds q = engine::ShapeBounds(b);
    for (int i = 0; i < 3; ++i) {
        // One axis with a gap is enough to separate the bounds. The comparison is strict, so
        // bounds that merely touch, such as a maximum of 1 against a minimum of 1, still overlap.
        if (p.max[i] < q.min[i] || q.max[i] < p.min[i]) {
            return false;
        }
    }
    return true;
}

TEST(ShapesOverlapTest, Cases) {
    const Vec3 half(0.5f);
    // A thin rod across the box's top-left edge (x along it), turned about its own length so
    // that only the cross product of that edge and the rod's length separates them.
    const float s = std::sqrt(0.5f);
    const Vec3 along(0, s, s);
    const Vec3 diagonal(0, -s, s);
    // The sum of two perpendicular unit vectors has length sqrt(2), and multiplying by sqrt(0.5)
    // brings it back to 1. This turns the rod 45 degrees about its length, so one of its long
    // edges faces the box.
    const Vec3 rodX = (engine::VEC3_RIGHT + diagonal) * s;
    const Vec3 rodY = (engine::VEC3_RIGHT - diagonal) * s;
    const Vec3 rodHalf(0.05f, 0.05f, 2.0f);
    auto rodAt = [&](float gap) {
        // Starts at the middle of the box's edge and moves outwards by the gap. The rod reaches
        // 0.05 * sqrt(2), about 0.071, back towards the edge, so a gap of 0.1 is clear and 0.02
        // cuts in.
        return BoxWithAxes(Vec3(0, -0.5f, 0.5f) + diagonal * gap, rodX, rodY, along, rodHalf);
    };
    struct Case {
        const char* name;
        WorldShape a;
        WorldShape b;
        bool overlaps;
        bool boundsOverlap;  // whether the broad phase alone would say yes
    };
    // The diagonal spheres are 1.5 * sqrt(3), about 2.6, apart against a radius sum of 2, yet only
    // 1.5 apart on each axis, so their bounds meet. The sphere off the box corner is 0.3 *
    // sqrt(2), about 0.42, away with radius 0.4; moved to 0.7 the gap is about 0.28 and it
    // overlaps. Along the diagonal, the plain box reaches 0.71 and the turned one 0.5, 1.21
    // together: centres at 1.1 are 1.56 apart and separate, centres at 0.8 are 1.13 apart and
    // overlap.
    const Case cases[] = {
        {"spheres apart", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2.1f, 0, 0}, 1),
         false, false},
        {"spheres touching", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2, 0, 0}, 1),
         true, true},
        {"spheres on a diagonal, bounds only", WorldShape::Sphere({0, 0, 0}, 1),
         WorldShape::Sphere({1.5f, 1.5f, 1.5f}, 1), false, true},
        {"sphere into a box face", BoxAt({0, 0, 0}, half), WorldShape::Sphere({0.8f, 0, 0}, 0.4f),
         true, true},
        {"sphere off a box corner, bounds only", BoxAt({0, 0, 0}, half),
         WorldShape::Sphere({0.8f, 0.8f, 0}, 0.4f), false, true},
        {"sphere into the corner of a box", BoxAt({0, 0, 0}, half),
         WorldShape::Sphere({0.7f, 0.7f, 0}, 0.4f), true, true},
        {"sphere beside a turned box, bounds only", BoxAt({0, 0, 0}, half, {0, 0, 45}),
         WorldShape::Sphere({0.65f, 0.65f, 0}, 0.05f), false, true},
        {"sphere first, box second", WorldShape::Sphere({0.8f, 0, 0}, 0.4f), BoxAt({0, 0, 0}, half),
         true, true},
        {"sphere inside a box", BoxAt({0, 0, 0}, Vec3(5)), WorldShape::Sphere({1, 1, 1}, 0.1f),
         true, true},
        {"boxes aligned apart", BoxAt({0, 0, 0}, half), BoxAt({1.1f, 0, 0}, half), false, false},
        {"boxes aligned touching", BoxAt({0, 0, 0}, half), BoxAt({1, 0, 0}, half), true, true},
        {"turned box beside a corner, bounds only", BoxAt({0, 0, 0}, half),
         BoxAt({1.1f, 1.1f, 0}, half, {0, 0, 45}), false, true},
        {"turned box into a corner", BoxAt({0, 0, 0}, half),
         BoxAt({0.8f, 0.8f, 0}, half, {0, 0, 45}), true, true},
        {"both turned, apart along their own axis", BoxAt({0, 0, 0}, half, {0, 30, 0}),
         BoxAt(engine::QuatFromEuler({0, 30, 0}) * Vec3(1.05f, 0, 0), half, {0, 30, 0}), false,
         true},
        {"box inside a box", BoxAt({0, 0, 0}, Vec3(3), {10, 20, 30}), BoxAt({0.5f, 0, 0}, half),
         true, true},
        {"rod clear of an edge (edge axes only)", BoxAt({0, 0, 0}, half), rodAt(0.1f), false, true},
        {"rod through an edge", BoxAt({0, 0, 0}, half), rodAt(0.02f), true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ShapesOverlap(c.a, c.b), c.overlaps) << c.name;
        // Overlap must not depend on the argument order, including when a sphere meets a box.
        EXPECT_EQ(engine::ShapesOverlap(c.b, c.a), c.overlaps) << c.name << " (swapped)";
        // Confirms that each case exercises what its name says: a case meant for the exact test
        // would prove little if the bounds were already apart.
        EXPECT_EQ(BoundsOverlap(c.a, c.b), c.boundsOverlap) << c.name << " (bounds)";
    }
}

TEST(ShapeBoundsTest, TurnedBoxBoundsCoverItsCorners) {
    const WorldShape box = BoxAt({1, 2, 3}, {1, 0.5f, 0.25f}, {0, 0, 90});
    const engine::Bounds bounds = engine::ShapeBounds(box);
    // The quarter turn about z swaps the first two half extents, so x spans 1 ± 0.5, y spans 2 ± 1
    // and z keeps 3 ± 0.25.
    fixtures::ExpectNear(bounds.min, {0.5f, 1, 2.75f}, 1e-5f, "min");
    fixtures::ExpectNear(bounds.max, {1.5f, 3, 3.25f}, 1e-5f, "max");
}

TEST(RaycastShapeTest, Cases) {
    const float far = std::numeric_limits<float>::infinity();
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* name;
        WorldShape shape;
        Ray ray;
        float maxDistance;
        bool hits;
        // Read only when a hit is expected; misses just fill it and the normal with zeros.
        float distance;
        Vec3 normal;
    };
    // The ray at the turned box starts sqrt(50) from its centre and meets a face 1 unit before it.
    // The off-centre ray passes the sphere at height 0.6, where the surface is sqrt(1 - 0.36) =
    // 0.8 before the centre, giving 5 - 0.8 = 4.2 and the normal (0, 0.6, -0.8). A face at exactly
    // the distance limit still counts, so 4 hits where 3.9 does not, and a ray that starts inside
    // a shape hits nothing.
    const Case cases[] = {
        {"box face", BoxAt({0, 0, 5}, Vec3(1)), {{0, 0, 0}, {0, 0, 1}}, far, true, 4, {0, 0, -1}},
        {"box from below",
         BoxAt({0, 0, 0}, Vec3(1)),
         {{0.5f, -3, 0}, {0, 1, 0}},
         far,
         true,
         2,
         {0, -1, 0}},
        {"box from the far side",
         BoxAt({0, 0, 0}, Vec3(1)),
         {{0, 0, 4}, {0, 0, -1}},
         far,
         true,
         3,
         {0, 0, 1}},
        {"turned box face",
         BoxAt({0, 0, 0}, Vec3(1), {0, 45, 0}),
         {{-5, 0, -5}, {s, 0, s}},
         far,
         true,
         std::sqrt(50.0f) - 1,
         {-s, 0, -s}},
        {"beside a box", BoxAt({0, 0, 5}, Vec3(1)), {{1.5f, 0, 0}, {0, 0, 1}}, far, false, 0, {}},
        {"parallel outside a slab",
         BoxAt({0, 0, 5}, Vec3(1)),
         {{0, 2, 0}, {0, 0, 1}},
         far,
         false,
         0,
         {}},
        {"box behind", BoxAt({0, 0, -5}, Vec3(1)), {{0, 0, 0}, {0, 0, 1}}, far, false, 0, {}},
        {"box too far", BoxAt({0, 0, 5}, Vec3(1)), {{0, 0, 0}, {0, 0, 1}}, 3.9f, false, 0, {}},
        {"box just in reach",
         BoxAt({0, 0, 5}, Vec3(1)),
         {{0, 0, 0}, {0, 0, 1}},
         4,
         true,
         4,
         {0, 0, -1}},
        {"inside a box", BoxAt({0, 0, 0}, Vec3(1)), {{0, 0, 0}, {0, 0, 1}}, far, false, 0, {}},
        {"sphere",
         WorldShape::Sphere({0, 0, 5}, 1),
         {{0, 0, 0}, {0, 0, 1}},
         far,
         true,
         4,
         {0, 0, -1}},
        {"sphere off centre",
         WorldShape::Sphere({0, 0, 5}, 1),
         {{0, 0.6f, 0}, {0, 0, 1}},
         far,
         true,
         4.2f,
         {0, 0.6f, -0.8f}},
        {"beside a sphere",
         WorldShape::Sphere({0, 0, 5}, 1),
         {{0, 1.1f, 0}, {0, 0, 1}},
         far,
         false,
         0,
         {}},
        {"sphere behind",
         WorldShape::Sphere({0, 0, -5}, 1),
         {{0, 0, 0}, {0, 0, 1}},
         far,
         false,
         0,
         {}},
        {"inside a sphere",
         WorldShape::Sphere({0, 0, 0}, 1),
         {{0, 0, 0}, {0, 0, 1}},
         far,
         false,
         0,
         {}},
    };
    for (const Case& c : cases) {
        // Neither start value is a valid result, so a hit reported without filling in the distance
        // and normal fails the checks below.
        float distance = -1.0f;
        Vec3 normal{0.0f};
        ASSERT_EQ(engine::RaycastShape(c.shape, c.ray, c.maxDistance, distance, normal), c.hits)
            << c.name;
        if (c.hits) {
            EXPECT_NEAR(distance, c.distance, 1e-4f) << c.name;
            fixtures::ExpectNear(normal, c.normal, 1e-4f, c.name);
        }
    }
}

}  // namespace
