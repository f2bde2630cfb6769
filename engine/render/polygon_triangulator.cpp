// PolygonTriangulator: ear clipping on a counter-clockwise simple polygon.
#include "engine/render/polygon_triangulator.h"

namespace engine {

namespace {

float Cross(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Whether corner `at` of the remaining polygon `ring` is an ear: convex, with no other corner
// inside or on the triangle it cuts off.
bool IsEar(std::span<const Vec2> polygon, const std::vector<uint32_t>& ring, size_t at) {
    const size_t n = ring.size();
    const Vec2 a = polygon[ring[(at + n - 1) % n]];
    const Vec2 b = polygon[ring[at]];
    const Vec2 c = polygon[ring[(at + 1) % n]];
    if (Cross(a, b, c) <= 0.0f) {
        return false;
    }
    for (size_t k = 0; k < n; ++k) {
        const Vec2 p = polygon[ring[k]];
        const bool corner = p == a || p == b || p == c;
        if (!corner && InsideTriangle(p, a, b, c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<uint32_t> PolygonTriangulator::Triangulate(std::span<const Vec2> polygon) {
    std::vector<uint32_t> triangles;
    if (polygon.size() < 3) {
        return triangles;
    }
    std::vector<uint32_t> ring(polygon.size());
    for (size_t i = 0; i < ring.size(); ++i) {
        ring[i] = static_cast<uint32_t>(i);
    }
    while (ring.size() > 3) {
        size_t ear = 0;
        while (ear < ring.size() && !IsEar(polygon, ring, ear)) {
            ++ear;
        }
        if (ear == ring.size()) {
            return {};  // no ear: crossing edges or clockwise
        }
        const size_t n = ring.size();
        triangles.insert(triangles.end(),
                         {ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    if (Cross(polygon[ring[0]], polygon[ring[1]], polygon[ring[2]]) <= 0.0f) {
        return {};
    }
    triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
    return triangles;
}

}  // namespace engine
