// The shapes of the modelling kit, from which models are merged (MeshMerger, ModelFile). Each
// shape is centred on the origin and fills exactly the box of the size it is asked for (its
// bounds; an extrusion or a lathe keeps the coordinates of its outline), with closed surfaces,
// outward normals and the winding of mesh.h. Hard shapes (boxes with bevels, wedges,
// extrusions) come with flat normals, every face its own vertices; round
// shapes (rounded boxes, cylinders, cones, spheres, lathes) with smooth normals around, so one
// smooth-shaded material draws both looks right.
//
// Axes: round shapes turn around y; an extrusion's outline and a lathe's profile are 2D points
// (u, v): an outline is seen from the side, u along +z and v along +y, and extruded across x; a
// profile is (radius, height) turned around y.
#pragma once

#include <span>

#include "engine/render/mesh.h"

namespace engine {

class ShapeBuilder {
public:
    static constexpr int MIN_SEGMENTS = 3;
    static constexpr int MAX_SEGMENTS = 64;
    // Steps a rounded box's edge takes per quarter turn at most.
    static constexpr int MAX_ROUND_STEPS = 8;

    // A box whose every edge is cut at 45 degrees: `bevel` is how far a cut reaches into each
    // face it joins (at most half the smallest side); 0 gives a sharp box.
    static Mesh BevelledBox(Vec3 size, float bevel);
    // A box whose edges and corners are rounded with `radius` (at most half the smallest side),
    // `steps` facets per quarter turn (1..MAX_ROUND_STEPS), smooth normals.
    static Mesh RoundedBox(Vec3 size, float radius, int steps);
    // A prism seen from the side (yz) as a right trapezoid: the full depth at the bottom, the top
    // keeps `topFraction` (0..1) of the depth at the back (-z) and a slope runs down to the
    // front. 0 gives a triangular wedge, 1 a box.
    static Mesh Wedge(Vec3 size, float topFraction);
    // A cylinder (topFraction 1), a cone (0) or a frustum in between, around y: the bottom is an
    // ellipse size.x by size.z, the top that ellipse times `topFraction`. Flat caps on both ends
    // (none at a cone's tip). `smooth` false gives a faceted side. The ring has a corner on +x;
    // with a multiple of 4 segments it touches the size on z as well.
    static Mesh Frustum(Vec3 size, float topFraction, int segments, bool smooth);
    // An ellipsoid of `size`, `segments` around and half as many rings.
    static Mesh Sphere(Vec3 size, int segments);
    // A simple polygon `outline` (at least 3 points, either winding, no edge crossing another)
    // extruded across x by `width`, with both ends capped. `bevel` > 0 cuts the end edges at
    // 45 degrees that far in. Empty when the outline cannot be triangulated.
    static Mesh Extrusion(std::span<const Vec2> outline, float width, float bevel);
    // A `profile` of (radius >= 0, height) points turned around y by `segments` steps. The
    // profile runs with the outside on its right: upwards along an outer wall, inwards across a
    // top; a closed ring (a tyre) repeats its first point at the end, and a shape that closes on
    // the axis starts or ends at radius 0. `smooth` shares normals between profile segments as
    // well (otherwise every segment is a hard band, round only about the axis).
    static Mesh Lathe(std::span<const Vec2> profile, int segments, bool smooth);

    // Gives every triangle its own three vertices with the triangle's normal (flat shading with
    // a smooth material) and drops triangles without area.
    static Mesh Faceted(const Mesh& mesh);
    // Twice the signed area of `outline` (positive counter-clockwise with u right and v up).
    static float SignedArea(std::span<const Vec2> outline);
};

}  // namespace engine
