// Splits a simple polygon (no edge crossing another, convex or not) into triangles by clipping
// ears, which is quadratic in the corners and plenty for the outlines of a model's parts.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/types.h"

namespace engine {

class PolygonTriangulator {
public:
    // Three corner indices per triangle, counter-clockwise when the polygon is (u right, v up);
    // empty when `polygon` is counter-clockwise but not simple, or has fewer than 3 corners.
    // A clockwise polygon must be reversed first (ShapeBuilder::SignedArea tells).
    static std::vector<uint32_t> Triangulate(std::span<const Vec2> polygon);
};

}  // namespace engine
