// ShapeBuilder: the kit's shapes. Every face is added with the way it must face, and the helpers
// turn its corners to match, so the winding rule of mesh.h holds by construction.
#include "engine/render/shape_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/polygon_triangulator.h"
#include "engine/render/procedural_mesh.h"

namespace engine {

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr float QUARTER_PI = 0.25f * std::numbers::pi_v<float>;
// Triangles with less than this doubled area are left out (a cone's tip, a rounded box's
// collapsed rows).
constexpr float MIN_DOUBLE_AREA = 1e-10f;

uint32_t AddVertex(Mesh& mesh, Vec3 position, Vec3 normal, Vec2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
    return static_cast<uint32_t>(mesh.positions.size() - 1);
}

// Adds (a, b, c) turned to face `outwards`; drops it when it has no area.
void AddFacing(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, Vec3 outwards) {
    const Vec3 face =
        glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    if (glm::length(face) < MIN_DOUBLE_AREA) {
        return;
    }
    if (glm::dot(face, outwards) < 0.0f) {
        std::swap(b, c);
    }
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

void AddQuadFacing(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 outwards) {
    AddFacing(mesh, a, b, c, outwards);
    AddFacing(mesh, a, c, d, outwards);
}

Mesh Finished(Mesh mesh, const char* name) {
    mesh.name = name;
    mesh.RecalculateBounds();
    return mesh;
}

// Scales a shape built in the unit box to `size`, normals by the inverse scale.
Mesh Scaled(Mesh mesh, Vec3 size) {
    for (Vec3& p : mesh.positions) {
        p *= size;
    }
    for (Vec3& n : mesh.normals) {
        n = glm::normalize(n / size);
    }
    mesh.RecalculateBounds();
    return mesh;
}

// --- boxes ---

// One face of a box whose edges are rounded by `radius`: a grid over the face whose outer rows
// are pushed onto the rounding, half of each edge's turn on this face.
struct BoxFace {
    Vec3 normal, u, v;  // cross(u, v) == normal
};

constexpr BoxFace BOX_FACES[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
};

// Where the grid lines of a face run along one of its axes of half length `half`: the turns of
// both edges in `steps` steps each (tan spacing, so the angles step evenly), the flat between.
std::vector<float> EdgeSamples(float half, float radius, int steps) {
    std::vector<float> samples;
    const float inner = half - radius;
    for (int k = steps; k >= 0; --k) {
        samples.push_back(-inner - radius * std::tan(QUARTER_PI * k / steps));
    }
    for (int k = 0; k <= steps; ++k) {
        samples.push_back(inner + radius * std::tan(QUARTER_PI * k / steps));
    }
    return samples;
}

void AddBoxFace(Mesh& mesh, const BoxFace& face, Vec3 half, float radius, int steps) {
    const Vec3 inner = half - Vec3(radius);
    const float halfU = glm::dot(glm::abs(face.u), half);
    const float halfV = glm::dot(glm::abs(face.v), half);
    const float halfN = glm::dot(glm::abs(face.normal), half);
    const std::vector<float> us = EdgeSamples(halfU, radius, steps);
    const std::vector<float> vs = EdgeSamples(halfV, radius, steps);
    const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
    for (const float b : vs) {
        for (const float a : us) {
            const Vec3 onBox = face.normal * halfN + face.u * a + face.v * b;
            const Vec3 core = glm::clamp(onBox, -inner, inner);
            const Vec3 away = onBox - core;
            const Vec3 normal = glm::normalize(away);
            const Vec2 uv(0.5f + 0.5f * a / halfU, 0.5f + 0.5f * b / halfV);
            AddVertex(mesh, core + normal * radius, normal, uv);
        }
    }
    const uint32_t row = static_cast<uint32_t>(us.size());
    for (uint32_t j = 0; j + 1 < vs.size(); ++j) {
        for (uint32_t i = 0; i + 1 < row; ++i) {
            const uint32_t at = first + j * row + i;
            AddQuadFacing(mesh, at, at + 1, at + row + 1, at + row, face.normal);
        }
    }
}

Mesh SharpBox(Vec3 size) {
    return Scaled(ProceduralMesh::Box(), size);
}

Mesh EdgedBox(Vec3 size, float radius, int steps) {
    const Vec3 half = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    if (radius <= 0.0f) {
        return SharpBox(size);
    }
    Mesh mesh;
    for (const BoxFace& face : BOX_FACES) {
        AddBoxFace(mesh, face, half, radius, steps);
    }
    mesh.RecalculateBounds();
    return mesh;
}

// A box cut at every edge: its 6 faces shrunk by `cut`, a strip along each of the 12 edges and a
// triangle at each of the 8 corners (44 triangles). Corner point (corner, axis) lies on the face
// across `axis`, `cut` in from the two edges there.
Vec3 ChamferPoint(Vec3 half, float cut, int corner, int axis) {
    Vec3 p;
    for (int a = 0; a < 3; ++a) {
        const float sign = (corner >> a & 1) != 0 ? 1.0f : -1.0f;
        p[a] = sign * (a == axis ? half[a] : half[a] - cut);
    }
    return p;
}

uint32_t AddChamferPoint(Mesh& mesh, Vec3 half, float cut, int corner, int axis) {
    const Vec3 p = ChamferPoint(half, cut, corner, axis);
    return AddVertex(mesh, p, glm::normalize(p), Vec2(0.5f) + Vec2(p.x, p.y) / (2.0f * half.x));
}

Mesh ChamferedBox(Vec3 half, float cut) {
    Mesh mesh;
    const auto point = [&](int corner, int axis) {
        return AddChamferPoint(mesh, half, cut, corner, axis);
    };
    for (int axis = 0; axis < 3; ++axis) {
        const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
        for (const int side : {0, 1}) {
            // The face across `axis` on `side`: its four corners in order around it.
            const int base = side << axis;
            const uint32_t q[4] = {point(base, axis), point(base | 1 << a1, axis),
                                   point(base | 1 << a1 | 1 << a2, axis),
                                   point(base | 1 << a2, axis)};
            Vec3 outwards(0.0f);
            outwards[axis] = side != 0 ? 1.0f : -1.0f;
            AddQuadFacing(mesh, q[0], q[1], q[2], q[3], outwards);
        }
        // The four edges that run along `axis`, between the faces across a1 and a2.
        for (int signs = 0; signs < 4; ++signs) {
            const int low = (signs & 1) << a1 | (signs >> 1 & 1) << a2;
            const int high = low | 1 << axis;
            const uint32_t e[4] = {point(low, a1), point(high, a1), point(high, a2),
                                   point(low, a2)};
            const Vec3 outwards = mesh.positions[e[0]] + mesh.positions[e[2]];
            AddQuadFacing(mesh, e[0], e[1], e[2], e[3], outwards);
        }
    }
    for (int corner = 0; corner < 8; ++corner) {
        const uint32_t a = point(corner, 0), b = point(corner, 1), c = point(corner, 2);
        AddFacing(mesh, a, b, c, mesh.positions[a] + mesh.positions[b] + mesh.positions[c]);
    }
    return mesh;
}

// --- extrusion ---

// The outline moved `distance` inwards (a counter-clockwise outline's inside is on the left of
// each edge), each corner along the bisector of its edges.
std::vector<Vec2> Inset(std::span<const Vec2> outline, float distance) {
    const size_t n = outline.size();
    std::vector<Vec2> inset(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 before = glm::normalize(outline[i] - outline[(i + n - 1) % n]);
        const Vec2 after = glm::normalize(outline[(i + 1) % n] - outline[i]);
        const Vec2 left1(-before.y, before.x), left2(-after.y, after.x);
        // The corner moves so that both edges move `distance`; a sharp corner moves at most
        // three times as far.
        const float along = std::max(1.0f + glm::dot(left1, left2), 2.0f / 9.0f);
        inset[i] = outline[i] + (left1 + left2) * (distance / along);
    }
    return inset;
}

Vec3 OutlinePoint(Vec2 p, float x) {
    return {x, p.y, p.x};
}

// The side walls between the rings of `outline` at x = `left` and x = `right`; `lean` tips
// their facing towards +x (a bevel's cut) or -x.
void AddWalls(Mesh& mesh, std::span<const Vec2> from, std::span<const Vec2> to, float left,
              float right, float lean) {
    const size_t n = from.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const Vec2 edge = from[j] - from[i];
        const Vec3 outwards = glm::normalize(Vec3(lean, -edge.x, edge.y));
        const uint32_t a = AddVertex(mesh, OutlinePoint(from[i], left), outwards, {0, 0});
        const uint32_t b = AddVertex(mesh, OutlinePoint(from[j], left), outwards, {1, 0});
        const uint32_t c = AddVertex(mesh, OutlinePoint(to[j], right), outwards, {1, 1});
        const uint32_t d = AddVertex(mesh, OutlinePoint(to[i], right), outwards, {0, 1});
        AddQuadFacing(mesh, a, b, c, d, Vec3(lean, 0.0f, 0.0f) + Vec3(0, -edge.x, edge.y));
    }
}

void AddCap(Mesh& mesh, std::span<const Vec2> outline, const std::vector<uint32_t>& triangles,
            float x) {
    const Vec3 outwards(x > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f);
    const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
    for (const Vec2 p : outline) {
        AddVertex(mesh, OutlinePoint(p, x), outwards, {p.x, p.y});
    }
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        AddFacing(mesh, first + triangles[t], first + triangles[t + 1], first + triangles[t + 2],
                  outwards);
    }
}

// --- round shapes ---

// The ring of a round shape at `height` with `radius` (of the unit shape) at step k of s.
Vec3 RingPoint(float radius, float height, int k, int s) {
    const float angle = TWO_PI * static_cast<float>(k) / static_cast<float>(s);
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

void AddRoundCap(Mesh& mesh, float radius, float height, int s, float facing) {
    const Vec3 normal(0.0f, facing, 0.0f);
    const uint32_t centre = AddVertex(mesh, {0.0f, height, 0.0f}, normal, {0.5f, 0.5f});
    for (int k = 0; k < s; ++k) {
        const Vec3 p = RingPoint(radius, height, k, s);
        AddVertex(mesh, p, normal, {0.5f + p.x, 0.5f + p.z});
    }
    for (int k = 0; k < s; ++k) {
        AddFacing(mesh, centre, centre + 1 + k, centre + 1 + (k + 1) % s, normal);
    }
}

// The outward normal of a lathe profile segment from `a` to `b` (outside on its right), in the
// profile's plane (radius, height).
Vec2 SegmentNormal(Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const float length = glm::length(d);
    return length > 0.0f ? Vec2(d.y, -d.x) / length : Vec2(0.0f);
}

// The normal a lathe vertex of profile point `at` gets as an end of segment `segment`.
Vec2 LatheNormal(std::span<const Vec2> profile, size_t segment, size_t at, bool smooth) {
    const Vec2 own = SegmentNormal(profile[segment], profile[segment + 1]);
    if (!smooth) {
        return own;
    }
    const bool closed = profile.front() == profile.back();
    const size_t last = profile.size() - 1;
    Vec2 other(0.0f);
    if (at == segment && (segment > 0 || closed)) {
        const size_t before = segment > 0 ? segment - 1 : last - 1;
        other = SegmentNormal(profile[before], profile[before + 1]);
    } else if (at == segment + 1 && (at < last || closed)) {
        const size_t after = at < last ? at : 0;
        other = SegmentNormal(profile[after], profile[after + 1]);
    }
    const Vec2 sum = own + other;
    return glm::length(sum) > 1e-6f ? glm::normalize(sum) : own;
}

void AddLatheBand(Mesh& mesh, std::span<const Vec2> profile, size_t segment, int s, bool smooth) {
    const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
    for (int k = 0; k <= s; ++k) {
        const Vec3 around = RingPoint(1.0f, 0.0f, k, s);
        for (const size_t at : {segment, segment + 1}) {
            const Vec2 p = profile[at];
            const Vec2 n = LatheNormal(profile, segment, at, smooth);
            const float v = static_cast<float>(at) / static_cast<float>(profile.size() - 1);
            AddVertex(mesh, Vec3(around.x * p.x, p.y, around.z * p.x),
                      Vec3(around.x * n.x, n.y, around.z * n.x),
                      {static_cast<float>(k) / static_cast<float>(s), v});
        }
    }
    for (int k = 0; k < s; ++k) {
        const uint32_t a = first + 2 * k, b = a + 1, c = a + 3, d = a + 2;
        const Vec2 n = SegmentNormal(profile[segment], profile[segment + 1]);
        const Vec3 middle = RingPoint(1.0f, 0.0f, k, s) + RingPoint(1.0f, 0.0f, k + 1, s);
        AddQuadFacing(mesh, a, b, c, d, Vec3(middle.x * n.x, n.y, middle.z * n.x));
    }
}

}  // namespace

Mesh ShapeBuilder::BevelledBox(Vec3 size, float bevel) {
    const Vec3 half = size * 0.5f;
    const float cut = std::clamp(bevel, 0.0f, std::min({half.x, half.y, half.z}));
    if (cut <= 0.0f) {
        return Finished(SharpBox(size), "bevelled box");
    }
    return Finished(Faceted(ChamferedBox(half, cut)), "bevelled box");
}

Mesh ShapeBuilder::RoundedBox(Vec3 size, float radius, int steps) {
    return Finished(EdgedBox(size, radius, std::clamp(steps, 1, MAX_ROUND_STEPS)), "rounded box");
}

Mesh ShapeBuilder::Wedge(Vec3 size, float topFraction) {
    const Vec2 half(size.z * 0.5f, size.y * 0.5f);
    const float top = std::clamp(topFraction, 0.0f, 1.0f);
    std::vector<Vec2> outline = {{-half.x, -half.y}, {half.x, -half.y}};
    if (top > 0.0f) {
        outline.push_back({-half.x + top * size.z, half.y});
    }
    outline.push_back({-half.x, half.y});
    return Finished(Extrusion(outline, size.x, 0.0f), "wedge");
}

Mesh ShapeBuilder::Frustum(Vec3 size, float topFraction, int segments, bool smooth) {
    const int s = std::clamp(segments, MIN_SEGMENTS, MAX_SEGMENTS);
    const float top = 0.5f * std::clamp(topFraction, 0.0f, 1.0f);
    const std::vector<Vec2> profile = {{0.5f, -0.5f}, {top, 0.5f}};
    Mesh mesh;
    AddLatheBand(mesh, profile, 0, s, false);
    AddRoundCap(mesh, 0.5f, -0.5f, s, -1.0f);
    if (top > 0.0f) {
        AddRoundCap(mesh, top, 0.5f, s, 1.0f);
    }
    Mesh scaled = Scaled(std::move(mesh), size);
    return Finished(smooth ? std::move(scaled) : Faceted(scaled), "frustum");
}

Mesh ShapeBuilder::Sphere(Vec3 size, int segments) {
    const int s = std::clamp(segments, MIN_SEGMENTS, MAX_SEGMENTS);
    return Finished(Scaled(ProceduralMesh::Sphere(s, std::max(s / 2, 2)), size), "sphere");
}

Mesh ShapeBuilder::Extrusion(std::span<const Vec2> outline, float width, float bevel) {
    std::vector<Vec2> ring(outline.begin(), outline.end());
    if (SignedArea(ring) < 0.0f) {
        std::reverse(ring.begin(), ring.end());
    }
    const std::vector<uint32_t> triangles = PolygonTriangulator::Triangulate(ring);
    if (triangles.empty()) {
        return Finished(Mesh{}, "extrusion");
    }
    const float half = width * 0.5f;
    const float cut = std::clamp(bevel, 0.0f, half);
    Mesh mesh;
    AddWalls(mesh, ring, ring, -half + cut, half - cut, 0.0f);
    const std::vector<Vec2> face = cut > 0.0f ? Inset(ring, cut) : ring;
    if (cut > 0.0f) {
        AddWalls(mesh, ring, face, half - cut, half, 1.0f);
        AddWalls(mesh, ring, face, -half + cut, -half, -1.0f);
    }
    AddCap(mesh, face, triangles, half);
    AddCap(mesh, face, triangles, -half);
    return Finished(Faceted(mesh), "extrusion");
}

Mesh ShapeBuilder::Lathe(std::span<const Vec2> profile, int segments, bool smooth) {
    const int s = std::clamp(segments, MIN_SEGMENTS, MAX_SEGMENTS);
    Mesh mesh;
    for (size_t segment = 0; segment + 1 < profile.size(); ++segment) {
        AddLatheBand(mesh, profile, segment, s, smooth);
    }
    return Finished(std::move(mesh), "lathe");
}

Mesh ShapeBuilder::Faceted(const Mesh& mesh) {
    Mesh faceted;
    faceted.name = mesh.name;
    const bool colored = mesh.colors.size() == mesh.positions.size();
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t corners[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        const Vec3 a = mesh.positions[corners[0]];
        const Vec3 face =
            glm::cross(mesh.positions[corners[1]] - a, mesh.positions[corners[2]] - a);
        if (glm::length(face) < MIN_DOUBLE_AREA) {
            continue;
        }
        const Vec3 normal = glm::normalize(face);
        for (const uint32_t corner : corners) {
            faceted.indices.push_back(
                AddVertex(faceted, mesh.positions[corner], normal,
                          corner < mesh.uvs.size() ? mesh.uvs[corner] : Vec2(0.0f)));
            if (colored) {
                faceted.colors.push_back(mesh.colors[corner]);
            }
        }
    }
    faceted.RecalculateBounds();
    return faceted;
}

float ShapeBuilder::SignedArea(std::span<const Vec2> outline) {
    float area = 0.0f;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

}  // namespace engine
