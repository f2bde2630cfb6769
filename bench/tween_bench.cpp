// Tween system frame cost: many node tweens (moves and speed-based Catmull-Rom paths) and many
// value tweens, each advanced by one 60 Hz frame per iteration once they are all running. Goals:
// 10,000 node tweens under 1 ms per frame, 64,000 value tweens under 3 ms per frame, and no heap
// allocation per frame (counted by the shared counting allocator of
// tests/fixtures/allocation_counter.h; the "allocs/frame" counter must read 0).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"
#include "tests/fixtures/allocation_counter.h"

// Counting replacements of the global allocation functions (the whole benchmark executable uses
// them; they only count, and allocate as usual).

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Advances the system one frame per iteration and reports the allocations made while doing so.
void RunFrames(benchmark::State& state, engine::TweenSystem& tweens, size_t tweenCount) {
    // Let every tween start (read its start value, build its path) before measuring.
    for (int i = 0; i < 3; ++i) {
        tweens.Update(FRAME, FRAME);
    }
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = fixtures::AllocationCount();
        tweens.Update(FRAME, FRAME);
        allocations += fixtures::AllocationCount() - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["active"] = static_cast<double>(tweens.ActiveCount());
    state.counters["tweens"] = static_cast<double>(tweenCount);
}

// Argument: 1 to make the path movers face along their paths (look-ahead orientation).
void BM_TweenFrame_MovesAndPaths(benchmark::State& state) {
    constexpr int NODES = 10000;
    const bool orient = state.range(0) != 0;
    engine::Time time;
    engine::Scene scene(time, "Bench");
    engine::TweenSystem tweens;
    tweens.MakeCurrent();
    tweens.Reserve(NODES);
    for (int i = 0; i < NODES; ++i) {
        engine::SceneNode& node = scene.CreateNode("n");
        const float x = static_cast<float>(i % 100);
        const float z = static_cast<float>(i / 100);
        node.SetPosition({x, 0, z});
        if (i % 2 == 0) {
            engine::Tweens::Move(node, {x + 3.0f, 2.0f, z - 1.0f}, 1.0f + 0.001f * (i % 500))
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetEase(engine::Ease::InOutSine);
        } else {
            // An 8-point winding course ahead of the node, followed at 4 units per second.
            std::vector<engine::Vec3> course;
            for (int w = 1; w <= 8; ++w) {
                const float wf = static_cast<float>(w);
                course.push_back(
                    {x + wf, 0.5f * static_cast<float>(w % 3), z + (w % 2 == 0 ? 1.5f : -1.0f)});
            }
            engine::Tween path =
                engine::Tweens::Path(node, std::move(course), 4.0f, engine::PathType::CatmullRom)
                    .SetSpeedBased()
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Yoyo);
            if (orient) {
                path.SetOrientToPath(0.02f);
            }
        }
    }
    RunFrames(state, tweens, NODES);
}
BENCHMARK(BM_TweenFrame_MovesAndPaths)
    ->ArgName("orient")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

void BM_TweenFrame_FloatValues(benchmark::State& state) {
    constexpr int VALUES = 64000;
    engine::TweenSystem tweens;
    tweens.MakeCurrent();
    tweens.Reserve(VALUES);
    std::vector<float> values(VALUES, 0.0f);
    for (int i = 0; i < VALUES; ++i) {
        float* value = &values[static_cast<size_t>(i)];
        engine::Tweens::To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f,
                           0.5f + 0.0001f * static_cast<float>(i % 1000))
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    RunFrames(state, tweens, VALUES);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenFrame_FloatValues)->Unit(benchmark::kMicrosecond);

}  // namespace
