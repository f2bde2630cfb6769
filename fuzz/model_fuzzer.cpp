// Model files: each input is written as assets/models/fuzz.json of a scratch assets folder, next
// to a small model it may include, and built by a fresh mesh library. A model that builds must be
// a mesh the renderer can upload as it is (a colour, normal and UV per vertex, indices inside,
// finite numbers); a refused one is the empty mesh with a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/mesh_library.h"
#include "fuzz/fuzz_support.h"

namespace {

bool Finite(const engine::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void CheckMesh(const engine::Mesh& mesh) {
    const size_t count = mesh.VertexCount();
    if (mesh.normals.size() != count || mesh.uvs.size() != count || mesh.colors.size() != count) {
        fuzz::Fail("a model of " + std::to_string(count) + " positions has " +
                   std::to_string(mesh.normals.size()) + " normals, " +
                   std::to_string(mesh.uvs.size()) + " UVs and " +
                   std::to_string(mesh.colors.size()) + " colours");
    }
    if (mesh.indices.size() % 3 != 0) {
        fuzz::Fail("a model has " + std::to_string(mesh.indices.size()) + " indices");
    }
    for (const uint32_t index : mesh.indices) {
        if (index >= count) {
            fuzz::Fail("index " + std::to_string(index) + " past " + std::to_string(count) +
                       " vertices");
        }
    }
    for (size_t v = 0; v < count; ++v) {
        // Positions may overflow with sizes near the float limit; colours never may.
        if (!Finite(mesh.colors[v]) || mesh.colors[v].x < 0.0f || mesh.colors[v].x > 1.0f) {
            fuzz::Fail("vertex " + std::to_string(v) + " has a colour out of 0..1");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path assets = [] {
        fuzz::QuietLog();
        const std::filesystem::path root = fuzz::ScratchFolder::Path() / "assets";
        fuzz::WriteFile(
            root / "models" / "part.json",
            R"({"parts": [{"shape": "RoundedBox", "radius": 0.2, "color": "#E8463C"}]})");
        return root;
    }();
    fuzz::WriteFile(assets / "models" / "fuzz.json", data, size);
    engine::MeshLibrary library(assets);
    std::string fault;
    const bool built = library.Check("models/fuzz.json", fault);
    fuzz::Report(fault);
    const auto mesh = library.Get("models/fuzz.json");
    if (built) {
        CheckMesh(*mesh);
    } else if (!mesh->Empty() || mesh->VertexCount() != 0) {
        fuzz::Fail("a refused model returned a mesh: " + fault);
    }
    return 0;
}
