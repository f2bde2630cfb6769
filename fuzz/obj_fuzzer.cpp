// OBJ text: each input is parsed as a model file, and a mesh that parses must be one the renderer
// can upload as it is.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/geometric.hpp>

#include "engine/render/obj_parser.h"
#include "fuzz/fuzz_support.h"

namespace {

// Whether a parsed mesh must have unit normals, as mesh.h promises, also for coordinates near
// the float limit (tests/engine/render/fixtures/huge_coordinates.obj) and for file normals far
// shorter than a float cut-off (tiny_normal.obj there).
constexpr bool CHECK_NORMALS = true;

bool Finite(const engine::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void CheckMesh(const engine::Mesh& mesh) {
    const size_t count = mesh.VertexCount();
    if (mesh.normals.size() != count || mesh.uvs.size() != count) {
        fuzz::Fail("a mesh of " + std::to_string(count) + " positions has " +
                   std::to_string(mesh.normals.size()) + " normals and " +
                   std::to_string(mesh.uvs.size()) + " UVs");
    }
    if (mesh.Empty() || mesh.indices.size() % 3 != 0) {
        fuzz::Fail("a parsed mesh has " + std::to_string(mesh.indices.size()) + " indices");
    }
    for (const uint32_t index : mesh.indices) {
        if (index >= count) {
            fuzz::Fail("index " + std::to_string(index) + " past " + std::to_string(count) +
                       " vertices");
        }
    }
    for (size_t v = 0; v < count; ++v) {
        const engine::Vec3& n = mesh.normals[v];
        if (!Finite(mesh.positions[v]) || !std::isfinite(mesh.uvs[v].x) ||
            !std::isfinite(mesh.uvs[v].y)) {
            fuzz::Fail("vertex " + std::to_string(v) + " has a position or UV that is not finite");
        }
        if (CHECK_NORMALS && (!Finite(n) || std::abs(glm::length(n) - 1.0f) > 1e-3f)) {
            fuzz::Fail("vertex " + std::to_string(v) + " has the normal (" + std::to_string(n.x) +
                       ", " + std::to_string(n.y) + ", " + std::to_string(n.z) +
                       "), not a unit vector");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ObjParser::Result result = engine::ObjParser::Parse(text, "models/fuzz.obj");
    fuzz::Report(result.error);
    if (result.error.empty()) {
        CheckMesh(result.mesh);
    } else if (result.mesh.VertexCount() != 0 || !result.mesh.Empty()) {
        fuzz::Fail("a failed parse returned a mesh: " + result.error);
    }
    return 0;
}
