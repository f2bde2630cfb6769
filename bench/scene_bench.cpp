// Scene costs: a frame of many every-frame components, instantiating a template, and emptying a
// scene of very many roots.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/runtime/engine.h"

namespace {

// A typical small behaviour: reads and writes its node every frame.
class Spinner : public engine::Component {
public:
    template <class V>
    void VisitFields(V& v) {
        v("speed", speed);
        v("partner", partner);
    }

    float speed = 1.0f;
    engine::Ref<engine::SceneNode> partner;

protected:
    void Update() override {
        engine::Vec3 position = Node().LocalPosition();
        position.y += speed * GetScene()->GetTime().DeltaTime();
        Node().SetLocalPosition(position);
    }
};

class Tag : public engine::Component {
public:
    template <class V>
    void VisitFields(V& v) {
        v("label", label);
    }
    std::string label = "part";
};

void BM_SceneFrame_EveryFrameComponents(benchmark::State& state) {
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine.GetScene().CreateNode("n").AddComponent<Spinner>();
    }
    engine.Loop().RunFrames(2);  // past the first-frame calls
    for (auto _ : state) {
        engine.Loop().RunFrame(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SceneFrame_EveryFrameComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A car-sized template: 50 nodes in a shallow tree, two components each (100 in all), with
// references between nodes of the template that the copy must remap. It is built under an
// inactive holder, so its components never wake, like a loaded template.
void BM_Instantiate_Template50Nodes100Components(benchmark::State& state) {
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    engine::SceneNode& holder = scene.CreateNode("templates");
    holder.SetActive(false);
    engine::SceneNode& root = scene.CreateNode("car", &holder);
    std::vector<engine::SceneNode*> nodes{&root};
    for (int i = 1; i < 50; ++i) {
        engine::SceneNode& parent = *nodes[static_cast<size_t>((i - 1) / 4)];
        engine::SceneNode& node = scene.CreateNode("part" + std::to_string(i), &parent);
        node.SetLocalPosition({0.1f * static_cast<float>(i), 0.0f, 0.0f});
        nodes.push_back(&node);
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i]->AddComponent<Spinner>().partner = *nodes[(i + 1) % nodes.size()];
        nodes[i]->AddComponent<Tag>();
    }
    for (auto _ : state) {
        engine::SceneNode& copy = scene.Instantiate(root);
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        scene.DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate_Template50Nodes100Components)->Unit(benchmark::kMicrosecond);

// Emptying a scene of `count` roots, each with a component: all of them, as the engine does when
// it shuts down (the pass the scene's destructor makes), then letting the engine go; or all but
// the first, which survives, as a scene load does. One iteration: building the scene is not timed.
void DestroyRoots(benchmark::State& state, bool keepFirst) {
    const auto count = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        engine::Engine engine;
        engine::Scene& scene = engine.GetScene();
        for (size_t i = 0; i < count; ++i) {
            scene.CreateNode("n").AddComponent<Tag>();
        }
        if (keepFirst) {
            scene.MarkSurviveSceneLoads(scene.Root(0));
        }
        state.ResumeTiming();
        if (keepFirst) {
            scene.DestroyAllButSurvivors();
        } else {
            scene.DestroyAll();
        }
        benchmark::DoNotOptimize(scene.RootCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}

void BM_DestroyAll_Roots(benchmark::State& state) {
    DestroyRoots(state, false);
}
BENCHMARK(BM_DestroyAll_Roots)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_DestroyAllButSurvivors_Roots(benchmark::State& state) {
    DestroyRoots(state, true);
}
BENCHMARK(BM_DestroyAllButSurvivors_Roots)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
