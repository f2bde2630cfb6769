// Collision world costs. Goals: one fixed step of trigger detection over 200 moving colliders (20
// of them triggers) under 50 us, colliders moved a little before every step so that transforms
// change; one tap ray cast over 500 colliders under 20 us.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/collision/box_collider.h"
#include "engine/collision/collision_world.h"
#include "engine/collision/sphere_collider.h"
#include "engine/core/time.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene.h"

namespace {

// A fixed pseudo-random sequence, so that every run measures the same layout.
class Lcg {
public:
    float Next(float low, float high) {
        _state = _state * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(_state >> 8) / 16777216.0f;
    }

private:
    uint32_t _state = 12345u;
};

// Half boxes, half spheres, about a unit across, scattered over `side` x `side` on the ground.
void Scatter(engine::Scene& scene, int count, int triggers, float side,
             std::vector<engine::SceneNode*>& nodes) {
    Lcg random;
    for (int i = 0; i < count; ++i) {
        engine::SceneNode& node = scene.CreateNode("c");
        node.SetPosition({random.Next(0, side), random.Next(0, 2), random.Next(0, side)});
        node.SetEulerAngles({0, random.Next(0, 360), 0});
        node.SetLayer(i % 8);
        engine::Collider* collider = nullptr;
        if (i % 2 == 0) {
            auto& box = node.AddComponent<engine::BoxCollider>();
            box.SetSize({random.Next(0.5f, 2), random.Next(0.5f, 2), random.Next(0.5f, 2)});
            collider = &box;
        } else {
            auto& sphere = node.AddComponent<engine::SphereCollider>();
            sphere.SetRadius(random.Next(0.3f, 1));
            collider = &sphere;
        }
        // Triggers are larger zones spread among the rest.
        if (i % (count / triggers) == 0) {
            collider->SetTrigger(true);
            node.SetLocalScale(engine::Vec3(3.0f));
        }
        nodes.push_back(&node);
    }
}

void BM_DetectTriggers_MovingColliders(benchmark::State& state) {
    constexpr int COLLIDERS = 200;
    constexpr int TRIGGERS = 20;
    engine::Time time;
    engine::Scene scene(time, "Bench");
    engine::CollisionWorld world;
    world.MakeCurrent();
    world.Reserve(COLLIDERS, 1024);
    std::vector<engine::SceneNode*> nodes;
    Scatter(scene, COLLIDERS, TRIGGERS, 40.0f, nodes);
    // Every collider sways on its own circle (radius 2, one lap per 64 steps), turning as it
    // goes, so pairs start and end continually. Placements are worked out beforehand so that the
    // loop measures the transform changes and the detection, not the trigonometry.
    constexpr int FRAMES = 64;
    std::vector<engine::Vec3> positions;
    std::vector<engine::Quat> rotations;
    for (int frame = 0; frame < FRAMES; ++frame) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            const float a = 6.2831853f * static_cast<float>(frame) / FRAMES + static_cast<float>(i);
            positions.push_back(nodes[i]->Position() +
                                engine::Vec3(2.0f * std::cos(a), 0, 2.0f * std::sin(a)));
            rotations.push_back(engine::QuatFromEuler({0, a * 57.0f, 0}));
        }
    }
    size_t frame = 0;
    size_t overlaps = 0;
    for (auto _ : state) {
        const size_t base = (frame++ % FRAMES) * nodes.size();
        for (size_t i = 0; i < nodes.size(); ++i) {
            nodes[i]->SetPositionAndRotation(positions[base + i], rotations[base + i]);
        }
        world.DetectTriggers();
        overlaps += world.OverlapCount();
    }
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
    state.counters["overlaps"] =
        benchmark::Counter(static_cast<double>(overlaps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DetectTriggers_MovingColliders)->Unit(benchmark::kMicrosecond);

void BM_TapRaycast_500Colliders(benchmark::State& state) {
    constexpr int COLLIDERS = 500;
    engine::Time time;
    engine::Scene scene(time, "Bench");
    engine::CollisionWorld world;
    world.MakeCurrent();
    std::vector<engine::SceneNode*> nodes;
    Scatter(scene, COLLIDERS, 50, 60.0f, nodes);
    // A camera above and behind the floor, tapping across it.
    Lcg random;
    std::vector<engine::Ray> rays;
    for (int i = 0; i < 64; ++i) {
        const engine::Vec3 target{random.Next(0, 60), 0, random.Next(0, 60)};
        const engine::Vec3 eye{30, 25, -20};
        rays.push_back({eye, glm::normalize(target - eye)});
    }
    size_t index = 0;
    int hits = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        hits += world.Raycast(rays[index++ % rays.size()], 200.0f, 1 << 7 | 1 << 0 | 1 << 3, hit)
                    ? 1
                    : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit rate"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TapRaycast_500Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
