// A model file: an authored JSON list of parts of the modelling kit, merged into one mesh with a
// colour per part. The MeshLibrary serves every ".json" mesh name as a model file, built once
// when first asked for and cached like an OBJ mesh, so a model goes anywhere a mesh name goes.
//
//   {"parts": [
//     {"shape": "RoundedBox", "size": [1.6, 0.7, 3.2], "radius": 0.2, "color": "#E8463C"},
//     {"shape": "Cylinder", "size": [0.3, 0.1, 0.3], "position": [0.5, 0.2, 1.6],
//      "rotation": [90, 0, 0], "color": "#F4F1E8", "mirror": true},
//     {"shape": "Model", "model": "models/parts/bumper.json", "position": [0, 0.3, 1.7],
//      "fade": 0.3}
//   ]}
//
// Each part is a shape of ShapeBuilder, filling `size` around its own origin, then scaled by
// `scale`, turned by `rotation` (Euler degrees) and moved to `position`. Per shape:
//   Box        size; "bevel" cuts every edge at 45 degrees (0: sharp)
//   RoundedBox size, "radius", "steps" facets per quarter turn of an edge
//   Wedge      size; "top" is the part of the depth the top keeps at the back (0..1)
//   Cylinder   size (an ellipse size.x by size.z, height size.y), "segments", "smooth"
//   Cone       as Cylinder, with "top" the top's part of the bottom's size (0: a point)
//   Sphere     size, "segments"
//   Extrusion  "outline" [[z, y], ...] seen from the side, size.x the width, "bevel"
//   Lathe      "profile" [[radius, y], ...] turned around y, "segments", "smooth"
//   Model      "model" another model file (no cycles), placed like a part
// "color" is "#RRGGBB" (the model's default white lets a material colour it alone); "fade"
// (0..1) mixes the part's colours towards "fadeColor" (default "#5A5A5A"), for a worn look of
// an included model; "mirror" adds a copy mirrored across x = 0 (left and right pairs).
//
// The model casts its shadow with a coarser stand-in: each part's box (an included model's own
// stand-in), which on the ground looks the same at a fraction of the triangles.
//
// The file is read strictly like every authored file (json_reader.h, field_reader.h): a key no
// part has, a value out of range, a shape given a field of another shape or a model past the
// limits below fails the whole model with "<file>: <JSON pointer>: <fault>".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/mesh.h"

namespace engine {

class ModelFile {
public:
    // Far above what a model needs; they keep a damaged or hostile file from exhausting memory
    // or time (an outline is triangulated in time cubic in its points, at worst).
    static constexpr size_t MAX_PARTS = 1024;
    static constexpr size_t MAX_OUTLINE_POINTS = 64;
    // Triangles of the built model, included models and mirror images counted.
    static constexpr size_t MAX_TRIANGLES = 262144;

    // The mesh of an included model file (fault set when it cannot be served).
    using Include =
        std::function<std::shared_ptr<const Mesh>(std::string_view path, std::string& fault)>;

    // Builds the model of `text`; `file` names it in messages and becomes the mesh's name. An
    // empty mesh with `fault` set on the first fault.
    static Mesh Build(std::string_view text, std::string_view file, const Include& include,
                      std::string& fault);
};

}  // namespace engine
