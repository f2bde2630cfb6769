// How a surface looks: a colour, an optional texture, flat or smooth shading and an emission.
// The same struct is filled by code and by material files (MaterialLibrary::LoadFile), so its
// member initialisers are the defaults of both.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data/field_traits.h"
#include "engine/math/types.h"

namespace engine {

enum class MaterialShading : uint8_t {
    Smooth,  // lit with the mesh's vertex normals
    Flat,    // lit with each triangle's own normal (faceted look)
};

template <>
struct EnumNames<MaterialShading> {
    static constexpr std::array<std::string_view, 2> NAMES{"Smooth", "Flat"};
};

struct Material {
    std::string name;
    // Linear RGBA in [0, 1]; alpha below 1 draws blended.
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    // Path under the assets folder, multiplied with `color`; empty for none.
    std::string texture;
    MaterialShading shading = MaterialShading::Smooth;
    // Light the surface gives off regardless of lighting, linear RGB.
    Vec3 emission{0.0f};

    template <class V>
    void VisitFields(V& v) {
        v("name", name);
        v("color", color);
        v("texture", texture);
        v("shading", shading);
        v("emission", emission);
    }
};

}  // namespace engine
