// One part of a model file (model_file.h describes the fields per shape). The member
// initialisers are the defaults a file leaves out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/field_traits.h"
#include "engine/math/types.h"

namespace engine {

// Holds one part as plain data: a shape tag beside a flat set of fields that the shapes share. A
// visitor given to VisitFields gets each field by reference under its key, so it can read or fill
// a part. Nothing here checks ranges or whether a field suits the shape.
enum class ModelShape : uint8_t {
    Box,
    RoundedBox,
    Wedge,
    Cylinder,
    Cone,
    Sphere,
    Extrusion,
    Lathe,
    Model,
};

template <>
struct EnumNames<ModelShape> {
    // Same order as the enumerators, Box at 0 to Model at 8: add or move a shape in both lists.
    static constexpr std::array<std::string_view, 9> NAMES{
        "Box", "RoundedBox", "Wedge", "Cylinder", "Cone", "Sphere", "Extrusion", "Lathe", "Model"};
};

struct ModelPart {
    ModelShape shape = ModelShape::Box;
    Vec3 size{1.0f};
    float bevel = 0.0f;
    float radius = 0.0f;
    int steps = 2;
    int segments = 12;
    float top = 0.0f;
    bool smooth = true;
    std::vector<Vec2> outline;
    std::vector<Vec2> profile;
    std::string model;
    Vec3 position{0.0f};
    // The identity turn, w first, although the file writes Euler degrees.
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    std::string color = "#FFFFFF";
    float fade = 0.0f;
    std::string fadeColor = "#5A5A5A";
    bool mirror = false;

    template <class V>
    void VisitFields(V& v) {
        // A member without a line here would never reach a visitor.
        v("shape", shape);
        v("size", size);
        v("bevel", bevel);
        v("radius", radius);
        v("steps", steps);
        v("segments", segments);
        v("top", top);
        v("smooth", smooth);
        v("outline", outline);
        v("profile", profile);
        v("model", model);
        v("position", position);
        v("rotation", rotation);
        v("scale", scale);
        v("color", color);
        v("fade", fade);
        v("fadeColor", fadeColor);
        v("mirror", mirror);
    }
};

}  // namespace engine
