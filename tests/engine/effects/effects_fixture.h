// An engine for particle effect tests, advanced frame by frame through the real frame loop, and a
// listener that counts the stop reports of its node's effects.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/effects/particle_effect.h"
#include "engine/effects/particle_stop_listener.h"
#include "tests/fixtures/engine_fixture.h"

namespace fixtures {

inline constexpr float FRAME = 1.0f / 60.0f;

class StopCounter : public engine::Component, public engine::ParticleStopListener {
public:
    void OnParticleSystemStopped(engine::ParticleEffect& effect) override {
        ++stops;
        if (onStop) {
            onStop(effect);
        }
    }

    int stops = 0;
    std::function<void(engine::ParticleEffect&)> onStop;
};

class EffectsFixture : public ::testing::Test, public EngineFixture {
protected:
    // One frame that lasted `seconds`.
    void Step(float seconds = FRAME) { EngineFixture::Step(1, seconds); }
    void Steps(int count, float seconds = FRAME) { EngineFixture::Step(count, seconds); }

    // An effect on a new node with settings that keep tests readable: no play on awake, a fixed
    // seed, a point emitter with no speed, particles that live long and no steady rate. The node
    // wakes only after `configure` ran, so playOnAwake set there takes effect.
    template <class Configure>
    engine::ParticleEffect& MakeEffect(std::string name, const Configure& configure,
                                       engine::SceneNode* parent = nullptr) {
        engine::SceneNode& node = scene.CreateNode(std::move(name), parent);
        node.SetActive(false);
        auto& effect = node.AddComponent<engine::ParticleEffect>();
        engine::ParticleEffectSettings& s = effect.Settings();
        s.playOnAwake = false;
        s.seed = 7;
        s.shape = engine::ParticleShape::Point;
        s.startSpeedMin = s.startSpeedMax = 0.0f;
        s.startLifetimeMin = s.startLifetimeMax = 100.0f;
        s.emissionRate = 0.0f;
        s.looping = false;
        s.duration = 1.0f;
        configure(s);
        node.SetActive(true);
        return effect;
    }

    engine::ParticleEffect& MakeEffect(std::string name, engine::SceneNode* parent = nullptr) {
        return MakeEffect(
            std::move(name), [](engine::ParticleEffectSettings&) {}, parent);
    }
};

}  // namespace fixtures
