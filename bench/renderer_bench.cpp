// Frame cost of drawing a busy factory floor on a phone-sized portrait screen: 500 meshes (boxes
// and cylinders, flat and smooth, every one casting a ground shadow) on a ground plane, 2,000
// live particles in 4 effects and 50 text labels on a screen-space canvas, rendered offscreen at
// 1080 x 1920. Each iteration is one Renderer::Render followed by glFinish, so the software
// rasteriser's work is inside the time (shadows/0 is the same frame without ground shadows).
// Reports the median of the frames ("median ms"), the
// median CPU time Render itself took ("cpu ms", from RenderStats), the processor time all threads
// of the process spent per frame ("work ms": the rasteriser's threads included; unlike wall time
// it hardly changes when other programs load the machine) and what was drawn. Goal: under
// 16.6 ms per frame. Needs the offscreen GL context; without one the benchmark is skipped with
// the reason.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_stats.h"
#include "engine/camera/camera.h"
#include "engine/effects/particle_effect.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/renderer/renderer.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "tests/fixtures/allocation_counter.h"
#include "tests/fixtures/gl_context.h"

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;
constexpr int COLUMNS = 20;
constexpr int ROWS = 25;  // COLUMNS * ROWS = 500 meshes
constexpr int EFFECTS = 4;
constexpr int PARTICLES_PER_EFFECT = 500;
constexpr int LABELS = 50;

void BuildScene(engine::Engine& engine) {
    engine::Scene& scene = engine.GetScene();
    engine::SceneNode& cameraNode = scene.CreateNode("camera");
    cameraNode.SetTag(std::string(engine::Camera::MAIN_CAMERA_TAG));
    cameraNode.SetPosition({0.0f, 16.0f, -14.0f});
    cameraNode.LookAt({0.0f, 0.0f, 16.0f});
    cameraNode.AddComponent<engine::Camera>();

    auto ground = std::make_shared<engine::Material>();
    ground->color = {0.55f, 0.57f, 0.6f, 1.0f};
    engine::SceneNode& groundNode = scene.CreateNode("ground");
    groundNode.SetLocalScale(engine::Vec3(200.0f));
    groundNode.AddComponent<engine::MeshHolder>().SetMesh("plane");
    auto& groundRenderer = groundNode.AddComponent<engine::MeshRenderer>();
    groundRenderer.SetSharedMaterial(ground);
    groundRenderer.SetCastShadows(false);

    std::vector<std::shared_ptr<engine::Material>> paints;
    const engine::Vec4 colors[] = {{0.9f, 0.2f, 0.2f, 1},
                                   {0.2f, 0.5f, 0.9f, 1},
                                   {0.95f, 0.8f, 0.2f, 1},
                                   {0.3f, 0.8f, 0.4f, 1}};
    for (int i = 0; i < 4; ++i) {
        auto paint = std::make_shared<engine::Material>();
        paint->color = colors[i];
        paint->shading =
            i % 2 == 0 ? engine::MaterialShading::Flat : engine::MaterialShading::Smooth;
        paints.push_back(paint);
    }
    // A grid that fills the portrait view from the near edge to well into the distance.
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            const int index = row * COLUMNS + column;
            engine::SceneNode& node = scene.CreateNode("mesh " + std::to_string(index));
            const float spread = 0.35f + 0.06f * static_cast<float>(row);
            node.SetPosition({(static_cast<float>(column) - (COLUMNS - 1) * 0.5f) * spread, 0.5f,
                              static_cast<float>(row) * 1.6f});
            node.SetEulerAngles({0.0f, static_cast<float>(index * 37 % 90), 0.0f});
            node.SetLocalScale(engine::Vec3(0.6f));
            node.AddComponent<engine::MeshHolder>().SetMesh(index % 2 == 0 ? "box" : "cylinder");
            node.AddComponent<engine::MeshRenderer>().SetSharedMaterial(paints[index % 4]);
        }
    }

    for (int i = 0; i < EFFECTS; ++i) {
        engine::SceneNode& node = scene.CreateNode("smoke " + std::to_string(i));
        node.SetActive(false);
        node.SetPosition({(static_cast<float>(i) - 1.5f) * 3.0f, 1.0f, 8.0f + 4.0f * i});
        node.SetEulerAngles({-90.0f, 0.0f, 0.0f});
        auto& effect = node.AddComponent<engine::ParticleEffect>();
        engine::ParticleEffectSettings& s = effect.Settings();
        s.looping = true;
        s.duration = 2.0f;
        // Lifetime 1 s at 500 per second: a steady 500 live particles per effect.
        s.emissionRate = static_cast<float>(PARTICLES_PER_EFFECT);
        s.startLifetimeMin = s.startLifetimeMax = 1.0f;
        s.maxParticles = PARTICLES_PER_EFFECT;
        s.startSpeedMin = 1.0f;
        s.startSpeedMax = 3.0f;
        s.startSizeMin = 0.2f;
        s.startSizeMax = 0.5f;
        s.simulationSpace = engine::ParticleSpace::World;
        s.colorOverLifetimeEnd = {1.0f, 1.0f, 1.0f, 0.0f};
        s.seed = static_cast<uint32_t>(i + 1);
        node.SetActive(true);
    }

    engine::SceneNode& canvas = scene.CreateNode("hud");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    for (int i = 0; i < LABELS; ++i) {
        engine::SceneNode& node = scene.CreateNode("label " + std::to_string(i), &canvas);
        auto& rect = node.AddComponent<engine::RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition({40.0f + 520.0f * static_cast<float>(i % 2),
                                  60.0f + 72.0f * static_cast<float>(i / 2)});
        rect.SetSizeDelta({500.0f, 64.0f});
        auto& label = node.AddComponent<engine::TextLabel>();
        label.SetText("Car " + std::to_string(i) + " ready: $" + std::to_string(1000 + i * 25));
    }
}

void BM_RendererFrame1080x1920(benchmark::State& state) {
    std::string why;
    if (fixtures::GlContext::Get(&why, WIDTH, HEIGHT) == nullptr) {
        state.SkipWithError(("no GL context: " + why).c_str());
        return;
    }
    engine::Engine engine(CARFACTORY_ASSETS_DIR);
    engine.Ui().SetScreenSize({static_cast<float>(WIDTH), static_cast<float>(HEIGHT)});
    engine::Renderer renderer;
    std::string error;
    if (!renderer.Initialize(CARFACTORY_ASSETS_DIR, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Argument 0 turns ground shadows off, to show what the shadow pass costs.
    renderer.Settings().shadows = state.range(0) != 0;
    BuildScene(engine);
    // A little over one particle lifetime: the population is at its steady size; the meshes are
    // uploaded and every buffer has grown during these frames.
    for (int i = 0; i < 70; ++i) {
        engine.Loop().RunFrame(1.0f / 60.0f);
        renderer.Render(engine.GetScene(), WIDTH, HEIGHT);
    }
    glFinish();

    bench::DrawnFrames drawn;
    fixtures::AllocationCounter allocations;
    const double workBefore = bench::ProcessCpuMilliseconds();
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        renderer.Render(engine.GetScene(), WIDTH, HEIGHT);
        glFinish();
        const auto ended = std::chrono::steady_clock::now();
        drawn.Add(std::chrono::duration<double, std::milli>(ended - started).count(),
                  renderer.Stats().cpuMilliseconds);
    }
    // Read before the counters below are added: adding one allocates.
    const auto allocated = static_cast<double>(allocations.Allocations());
    const double work = bench::ProcessCpuMilliseconds() - workBefore;
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = frames > 0 ? allocated / frames : 0.0;
    state.counters["work ms"] = frames > 0 ? work / frames : 0.0;
    state.counters["median ms"] = drawn.MedianTotal();
    state.counters["cpu ms"] = drawn.MedianCpu();
    const engine::RenderStats& stats = renderer.Stats();
    state.counters["meshes"] = stats.meshes;
    state.counters["particles"] = stats.particles;
    state.counters["ui"] = stats.uiElements;
    state.counters["draw calls"] = stats.drawCalls;
}
BENCHMARK(BM_RendererFrame1080x1920)
    ->ArgName("shadows")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
