// Particle effect frame cost: 20 looping effects holding 2,000 live particles between them (world
// space, gravity, colour and size over life), advanced by one 60 Hz EffectsSystem::Update per
// iteration. Goal: well under 1 ms per frame on a phone-class core. The unit tests count the
// allocations of a frame (none); here the "arrays moved" counter must read 0.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/effects/effects_system.h"
#include "engine/effects/particle_effect.h"
#include "engine/scene/scene.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int EFFECTS = 20;
constexpr int PARTICLES_PER_EFFECT = 100;

void BM_EffectsUpdate2000Particles(benchmark::State& state) {
    engine::Time time;
    engine::EffectsSystem effects;
    effects.MakeCurrent();
    engine::Scene scene(time, "Bench", 0);
    std::vector<engine::ParticleEffect*> all;
    for (int i = 0; i < EFFECTS; ++i) {
        engine::SceneNode& node = scene.CreateNode("effect " + std::to_string(i));
        node.SetActive(false);
        node.SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        auto& effect = node.AddComponent<engine::ParticleEffect>();
        engine::ParticleEffectSettings& s = effect.Settings();
        s.playOnAwake = true;
        s.looping = true;
        s.duration = 2.0f;
        // Lifetime 1 s at 100 per second: a steady 100 live particles per effect.
        s.emissionRate = static_cast<float>(PARTICLES_PER_EFFECT);
        s.startLifetimeMin = s.startLifetimeMax = 1.0f;
        s.maxParticles = PARTICLES_PER_EFFECT + 8;
        s.startSpeedMin = 1.0f;
        s.startSpeedMax = 3.0f;
        s.gravityModifier = 0.5f;
        s.shape = engine::ParticleShape::Cone;
        s.simulationSpace = engine::ParticleSpace::World;
        s.colorOverLifetimeEnd = {1.0f, 1.0f, 1.0f, 0.0f};
        s.sizeOverLifetimeEnd = 0.2f;
        s.seed = static_cast<uint32_t>(i + 1);
        node.SetActive(true);
        all.push_back(&effect);
    }
    // A little over one lifetime: the population is at its steady size.
    for (int i = 0; i < 70; ++i) {
        effects.Update(FRAME);
    }
    const void* firstArray = all.front()->Particles().Positions().data();
    for (auto _ : state) {
        effects.Update(FRAME);
    }
    size_t live = 0;
    for (const engine::ParticleEffect* effect : all) {
        live += effect->ParticleCount();
    }
    state.counters["particles"] = static_cast<double>(live);
    state.counters["arrays moved"] =
        all.front()->Particles().Positions().data() != firstArray ? 1.0 : 0.0;
}
BENCHMARK(BM_EffectsUpdate2000Particles)->Unit(benchmark::kMicrosecond);

}  // namespace
