// ProceduralMesh: the primitive shapes, built with the winding rule of mesh.h (a triangle faces
// where cross(b - a, c - a) points, which is outwards here).
#include "engine/render/procedural_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace engine {

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

uint32_t AddVertex(Mesh& mesh, Vec3 position, Vec3 normal, Vec2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
    return static_cast<uint32_t>(mesh.positions.size() - 1);
}

void AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

}  // namespace

Mesh ProceduralMesh::Box() {
    struct Face {
        Vec3 normal, u, v;  // cross(u, v) == normal, so the winding below faces outwards
    };
    static constexpr Face FACES[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    Mesh mesh;
    mesh.name = "box";
    for (const Face& face : FACES) {
        uint32_t corner[4];
        const Vec2 steps[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            const Vec3 p =
                face.normal * 0.5f + face.u * (steps[i].x - 0.5f) + face.v * (steps[i].y - 0.5f);
            // Seen from outside, `u` points to the left (the view's right is cross(normal, v)),
            // so the texture runs against it to show unmirrored.
            corner[i] = AddVertex(mesh, p, face.normal, {1.0f - steps[i].x, steps[i].y});
        }
        AddTriangle(mesh, corner[0], corner[1], corner[2]);
        AddTriangle(mesh, corner[0], corner[2], corner[3]);
    }
    mesh.RecalculateBounds();
    return mesh;
}

Mesh ProceduralMesh::Plane(int segments) {
    const int n = std::max(segments, 1);
    Mesh mesh;
    mesh.name = "plane";
    const auto at = [n](int i, int j) { return static_cast<uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const Vec2 uv(static_cast<float>(i) / n, static_cast<float>(j) / n);
            AddVertex(mesh, {uv.x - 0.5f, 0.0f, uv.y - 0.5f}, VEC3_UP, uv);
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            AddTriangle(mesh, at(i, j), at(i, j + 1), at(i + 1, j + 1));
            AddTriangle(mesh, at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    }
    mesh.RecalculateBounds();
    return mesh;
}

Mesh ProceduralMesh::Cylinder(int segments) {
    const int s = std::max(segments, MIN_ROUND_SEGMENTS);
    Mesh mesh;
    mesh.name = "cylinder";
    // Side: a column of two vertices per step, the first column repeated at the end for the seam.
    for (int k = 0; k <= s; ++k) {
        const float u = static_cast<float>(k) / s;
        const float angle = TWO_PI * u;
        const Vec3 normal(std::cos(angle), 0.0f, std::sin(angle));
        AddVertex(mesh, normal * 0.5f + Vec3(0, -0.5f, 0), normal, {u, 0.0f});
        AddVertex(mesh, normal * 0.5f + Vec3(0, 0.5f, 0), normal, {u, 1.0f});
    }
    for (int k = 0; k < s; ++k) {
        const uint32_t b0 = 2 * k, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        AddTriangle(mesh, b0, t0, t1);
        AddTriangle(mesh, b0, t1, b1);
    }
    // Caps: a centre and a ring each, with their own flat normal.
    for (const float side : {-1.0f, 1.0f}) {
        const Vec3 normal(0.0f, side, 0.0f);
        const uint32_t centre = AddVertex(mesh, normal * 0.5f, normal, {0.5f, 0.5f});
        for (int k = 0; k < s; ++k) {
            const float angle = TWO_PI * static_cast<float>(k) / s;
            const Vec2 c(std::cos(angle), std::sin(angle));
            // Seen from below, the bottom cap's texture is turned over to read unmirrored.
            AddVertex(mesh, Vec3(c.x * 0.5f, side * 0.5f, c.y * 0.5f), normal,
                      Vec2(0.5f + c.x * 0.5f, 0.5f + side * c.y * 0.5f));
        }
        for (int k = 0; k < s; ++k) {
            const uint32_t r0 = centre + 1 + k, r1 = centre + 1 + (k + 1) % s;
            if (side > 0.0f) {
                AddTriangle(mesh, centre, r1, r0);
            } else {
                AddTriangle(mesh, centre, r0, r1);
            }
        }
    }
    mesh.RecalculateBounds();
    return mesh;
}

Mesh ProceduralMesh::Sphere(int segments, int rings) {
    const int s = std::max(segments, MIN_ROUND_SEGMENTS);
    const int r = std::max(rings, MIN_SPHERE_RINGS);
    Mesh mesh;
    mesh.name = "sphere";
    for (int i = 0; i <= r; ++i) {
        const float v = static_cast<float>(i) / r;
        const float polar = std::numbers::pi_v<float> * v;
        const float y = -std::cos(polar);
        // Exactly zero at the poles, so the pole vertices coincide.
        const float ring = (i == 0 || i == r) ? 0.0f : std::sin(polar);
        for (int k = 0; k <= s; ++k) {
            const float u = static_cast<float>(k) / s;
            const float angle = TWO_PI * u;
            const Vec3 normal(ring * std::cos(angle), y, ring * std::sin(angle));
            AddVertex(mesh, normal * 0.5f, normal, {u, v});
        }
    }
    const auto at = [s](int i, int k) { return static_cast<uint32_t>(i * (s + 1) + k); };
    for (int i = 0; i < r; ++i) {
        for (int k = 0; k < s; ++k) {
            // The triangle that would have two corners on a pole has no area: leave it out.
            if (i != r - 1) {
                AddTriangle(mesh, at(i, k), at(i + 1, k), at(i + 1, k + 1));
            }
            if (i != 0) {
                AddTriangle(mesh, at(i, k), at(i + 1, k + 1), at(i, k + 1));
            }
        }
    }
    mesh.RecalculateBounds();
    return mesh;
}

namespace {

// Adds the point of the sphere (diameter 1) in `direction`, its normal pointing out.
uint32_t AddSpherePoint(Mesh& mesh, Vec3 direction) {
    const Vec3 normal = glm::normalize(direction);
    return AddVertex(mesh, normal * 0.5f, normal, Vec2(0.0f));
}

// Splits every triangle of `mesh` in four, the midpoint of each edge made once and pushed out
// onto the sphere.
void SplitOnSphere(Mesh& mesh) {
    std::unordered_map<uint64_t, uint32_t> midpoints;
    const auto midpoint = [&](uint32_t a, uint32_t b) {
        const uint64_t key = (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
        const auto [found, added] = midpoints.try_emplace(key, 0);
        if (added) {
            found->second = AddSpherePoint(mesh, mesh.positions[a] + mesh.positions[b]);
        }
        return found->second;
    };
    std::vector<uint32_t> corners;
    corners.swap(mesh.indices);
    for (size_t t = 0; t < corners.size(); t += 3) {
        const uint32_t a = corners[t], b = corners[t + 1], c = corners[t + 2];
        const uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
        AddTriangle(mesh, a, ab, ca);
        AddTriangle(mesh, ab, b, bc);
        AddTriangle(mesh, ca, bc, c);
        AddTriangle(mesh, ab, bc, ca);
    }
}

}  // namespace

Mesh ProceduralMesh::Geosphere(int subdivisions) {
    const float phi = std::numbers::phi_v<float>;
    // The icosahedron's corners: three golden rectangles in the planes of the axes.
    static constexpr int CORNERS = 12;
    const std::array<Vec3, CORNERS> corners = {{{-1, phi, 0},
                                                {1, phi, 0},
                                                {-1, -phi, 0},
                                                {1, -phi, 0},
                                                {0, -1, phi},
                                                {0, 1, phi},
                                                {0, -1, -phi},
                                                {0, 1, -phi},
                                                {phi, 0, -1},
                                                {phi, 0, 1},
                                                {-phi, 0, -1},
                                                {-phi, 0, 1}}};
    // Wound so that each face's cross product points outwards.
    static constexpr uint32_t FACES[] = {0, 11, 5, 0, 5,  1,  0,  1,  7,  0,  7, 10, 0, 10, 11,
                                         1, 5,  9, 5, 11, 4,  11, 10, 2,  10, 7, 6,  7, 1,  8,
                                         3, 9,  4, 3, 4,  2,  3,  2,  6,  3,  6, 8,  3, 8,  9,
                                         4, 9,  5, 2, 4,  11, 6,  2,  10, 8,  6, 7,  9, 8,  1};
    Mesh mesh;
    mesh.name = "geosphere";
    for (const Vec3& corner : corners) {
        AddSpherePoint(mesh, corner);
    }
    mesh.indices.assign(std::begin(FACES), std::end(FACES));
    for (int i = 0; i < subdivisions; ++i) {
        SplitOnSphere(mesh);
    }
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace engine
