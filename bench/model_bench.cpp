// Building models from the modelling kit's parts, as the mesh library does once per model file
// at load. Goal: a car body of a dozen parts (with an included part and a mirrored pair) in well
// under a millisecond, so that loading every model of the game stays a small part of the start.
// Counters: the triangles and vertices of the model built. Also: loading every model file of the
// game into a fresh mesh library (what the game's start pays for its models), with the models'
// count and their triangles in total and at the most.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/mesh_library.h"
#include "engine/render/model_file.h"

namespace {

constexpr const char* BUMPER = R"({"parts": [
    {"shape": "RoundedBox", "size": [1.8, 0.2, 0.26], "radius": 0.08, "color": "#3B3F47"}]})";

constexpr const char* BODY = R"({"parts": [
    {"shape": "RoundedBox", "size": [1.72, 0.5, 3.3], "radius": 0.22, "position": [0, 0.57, 0],
     "color": "#E8463C"},
    {"shape": "RoundedBox", "size": [1.52, 0.66, 1.9], "radius": 0.3, "steps": 3,
     "position": [0, 1.08, -0.35], "color": "#E8463C"},
    {"shape": "Cylinder", "size": [0.94, 1.74, 0.94], "segments": 14, "position": [0, 0.4, 1.1],
     "rotation": [0, 0, 90], "color": "#3B3F47"},
    {"shape": "Cylinder", "size": [0.94, 1.74, 0.94], "segments": 14, "position": [0, 0.4, -1.1],
     "rotation": [0, 0, 90], "color": "#3B3F47"},
    {"shape": "Box", "size": [0.2, 0.34, 1.06], "bevel": 0.06, "position": [0.92, 0.78, 1.1],
     "color": "#3B3F47", "mirror": true},
    {"shape": "Extrusion", "size": [1.9, 1, 1], "bevel": 0.1, "color": "#F5B731",
     "outline": [[-1.92, 0.26], [1.9, 0.26], [1.98, 0.4], [1.85, 0.5], [0.45, 0.74], [-0.9, 0.8],
                 [-1.95, 0.78]]},
    {"shape": "Lathe", "segments": 16, "color": "#2A2C31",
     "profile": [[0.22, -0.14], [0.32, -0.14], [0.38, -0.08], [0.38, 0.08], [0.32, 0.14],
                 [0.22, 0.14], [0.22, -0.14]]},
    {"shape": "Wedge", "size": [1.96, 0.07, 0.4], "top": 0.5, "position": [0, 1.1, -1.72]},
    {"shape": "Cone", "size": [0.3, 0.2, 0.3], "top": 0.4, "position": [0, 1.5, 0]},
    {"shape": "Sphere", "size": [0.46, 0.3, 0.1], "segments": 8, "position": [0.86, 0.6, 0.8]},
    {"shape": "Model", "model": "bumper.json", "position": [0, 0.4, 1.65], "fade": 0.3}
]})";

void BM_BuildCarBody(benchmark::State& state) {
    std::string fault;
    const auto bumper = std::make_shared<const engine::Mesh>(
        engine::ModelFile::Build(BUMPER, "bumper.json", {}, fault));
    const engine::ModelFile::Include include = [&](std::string_view, std::string&) {
        return bumper;
    };
    engine::Mesh mesh;
    for (auto _ : state) {
        mesh = engine::ModelFile::Build(BODY, "body.json", include, fault);
        benchmark::DoNotOptimize(mesh.indices.data());
    }
    if (!fault.empty()) {
        state.SkipWithError(fault.c_str());
    }
    state.counters["triangles"] = static_cast<double>(mesh.TriangleCount());
    state.counters["vertices"] = static_cast<double>(mesh.VertexCount());
}
BENCHMARK(BM_BuildCarBody)->Unit(benchmark::kMicrosecond);

std::vector<std::string> GameModels() {
    const std::filesystem::path assets = CARFACTORY_ASSETS_DIR;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / "models")) {
        if (entry.path().extension() == ".json") {
            names.push_back(std::filesystem::relative(entry.path(), assets).generic_string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

void BM_LoadEveryGameModel(benchmark::State& state) {
    const std::vector<std::string> names = GameModels();
    size_t total = 0, most = 0;
    for (auto _ : state) {
        engine::MeshLibrary library(CARFACTORY_ASSETS_DIR);
        total = most = 0;
        for (const std::string& name : names) {
            const size_t triangles = library.Get(name)->TriangleCount();
            total += triangles;
            most = std::max(most, triangles);
        }
    }
    state.counters["models"] = static_cast<double>(names.size());
    state.counters["triangles"] = static_cast<double>(total);
    state.counters["most"] = static_cast<double>(most);
}
BENCHMARK(BM_LoadEveryGameModel)->Unit(benchmark::kMillisecond);

}  // namespace
