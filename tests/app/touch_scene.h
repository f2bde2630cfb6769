// The small scene of tests/app/fixtures/touch_scene.json in a real engine, with what touches do
// there made visible: the box rises a quarter unit for every tap on it, the button counts its
// clicks, and the follower moves sideways with every frame's swipe value. Frames run through the
// real frame loop with a PlaySession's work after each, and optionally fingers fed before each,
// as a platform feeds them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "app/play_session.h"
#include "engine/collision/tap_listener.h"
#include "engine/input/input.h"
#include "engine/input/scripted_finger.h"
#include "engine/runtime/engine_components.h"
#include "engine/ui/button.h"
#include "tests/fixtures/engine_fixture.h"

namespace fixtures {

class TapRiser : public engine::Component, public engine::TapListener {
public:
    int taps = 0;
    void OnTapped(const engine::TapHit&) override {
        ++taps;
        Node().SetLocalPosition(Node().LocalPosition() + engine::Vec3(0.0f, 0.25f, 0.0f));
    }
};

class ClickCounter : public engine::Component {
public:
    int clicks = 0;

protected:
    void Awake() override {
        Node().GetComponent<engine::Button>()->OnClick.Subscribe(*this, [this] { ++clicks; });
    }
};

class SwipeFollower : public engine::Component {
public:
    float x = 0.0f;

protected:
    void Update() override { x += engine::Input::Current()->GetGestures().swipeDelta; }
};

class TouchScene {
public:
    static std::filesystem::path File() {
        return std::filesystem::path(__FILE__).parent_path() / "fixtures" / "touch_scene.json";
    }

    TouchScene(int width, int height) {
        world.SetScreenSize(width, height);
        engine::RegisterEngineComponents(world.engine.Registry());
        const engine::LoadResult loaded = world.engine.LoadScene(File());
        EXPECT_TRUE(loaded.ok) << loaded.error;
        box = &world.scene.FindNode("Box")->AddComponent<TapRiser>();
        button = &world.scene.FindNode("Canvas/Button")->AddComponent<ClickCounter>();
        follower = &world.scene.FindNode("Follower")->AddComponent<SwipeFollower>();
    }

    // Runs `frames` frames: the fingers are fed before each, the session works after each.
    void Run(app::PlaySession& session, int frames,
             std::vector<engine::ScriptedFinger*> fingers = {}) {
        session.Begin();
        for (int i = 0; i < frames; ++i) {
            for (engine::ScriptedFinger* finger : fingers) {
                finger->Feed(world.input, EngineFixture::FRAME);
            }
            world.Step();
            session.AfterFrame();
        }
    }

    fixtures::EngineFixture world;
    TapRiser* box = nullptr;
    ClickCounter* button = nullptr;
    SwipeFollower* follower = nullptr;
};

}  // namespace fixtures
