// A scene with a current physics world, advanced in fixed steps the way the frame loop does it
// (the components' FixedUpdate, then the world's Step), and a capture of the log.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "tests/fixtures/scene_fixture.h"

namespace fixtures {

inline constexpr float FIXED_STEP = 1.0f / 50.0f;

// Collects log lines while it lives.
class PhysicsLog {
public:
    PhysicsLog() {
        _previous = engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~PhysicsLog() { engine::Log::SetSink(std::move(_previous)); }
    PhysicsLog(const PhysicsLog&) = delete;
    PhysicsLog& operator=(const PhysicsLog&) = delete;

    // Lines that contain every one of `parts`.
    int Count(std::initializer_list<std::string_view> parts) const {
        int count = 0;
        for (const std::string& line : lines) {
            bool all = true;
            for (std::string_view part : parts) {
                all = all && line.find(part) != std::string::npos;
            }
            count += all ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> lines;

private:
    engine::Log::Sink _previous;
};

// Holds the world so that it is made before the scene and outlives it, as in the engine.
struct PhysicsWorldHolder {
    engine::PhysicsWorld world;
};

class PhysicsFixture : public ::testing::Test, public PhysicsWorldHolder, public SceneFixture {
protected:
    PhysicsFixture() { world.MakeCurrent(); }

    void Step() {
        scene.RunFixedUpdate();
        world.Step(FIXED_STEP);
    }

    // Fixed steps until `seconds` have passed (rounded to whole steps).
    void Run(float seconds) {
        const long steps = std::lround(seconds / FIXED_STEP);
        for (long i = 0; i < steps; ++i) {
            Step();
        }
    }

    PhysicsLog logged;
};

}  // namespace fixtures
