// The platform pieces working together through the frame loop: touches reach the UI first and the
// 3D scene only when the UI does not take them; triggers and effects report through the frame.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/collision/tap_listener.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_components.h"
#include "engine/ui/button.h"
#include "tests/fixtures/temp_folder.h"

namespace {

class TapCounter : public engine::Component, public engine::TapListener {
public:
    static constexpr std::string_view TYPE_NAME = "TapCounter";
    int taps = 0;
    engine::TapHit lastHit;
    void OnTapped(const engine::TapHit& hit) override {
        ++taps;
        lastHit = hit;
    }
};

// A camera ten units in front of a cube, and a button over the middle of the screen.
constexpr const char* SCENE = R"({"name": "Taps", "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera"}]},
    {"name": "Cube", "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}},
                                    {"type": "TapCounter"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Button", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [400, 400]}},
        {"type": "Image"},
        {"type": "Button"}]}]}]})";

class PlatformFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(folder.Path() / "taps.json") << SCENE;
        engine::RegisterEngineComponents(engine.Registry());
        engine.Registry().Register<TapCounter>();
        const engine::LoadResult loaded = engine.LoadScene(folder.Path() / "taps.json");
        ASSERT_TRUE(loaded.ok) << loaded.error;
        engine.Loop().RunFrames(2);
        button = engine.GetScene().FindNode("Canvas/Button")->GetComponent<engine::Button>();
        cube = engine.GetScene().FindNode("Cube")->GetComponent<TapCounter>();
        button->OnClick.Subscribe([this] { ++clicks; });
    }

    // A press and a release at the middle of the screen, a frame apart.
    void TapMiddle() {
        const engine::Vec2 middle(540.0f, 960.0f);
        engine.GetInput().PointerDown(1, middle);
        engine.Loop().RunFrame(1.0f / 60.0f);
        engine.GetInput().PointerUp(1, middle);
        engine.Loop().RunFrame(1.0f / 60.0f);
    }

    fixtures::TempFolder folder;
    engine::Engine engine{folder.Path()};
    engine::Button* button = nullptr;
    TapCounter* cube = nullptr;
    int clicks = 0;
};

TEST_F(PlatformFrameTest, ATapTheButtonTakesDoesNotReachTheCubeBehindIt) {
    TapMiddle();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(cube->taps, 0);
}

TEST_F(PlatformFrameTest, WithoutTheButtonTheTapReachesTheCube) {
    button->Node().SetActive(false);
    TapMiddle();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(cube->taps, 1);
    EXPECT_EQ(cube->lastHit.collider->Node().Name(), "Cube");
    EXPECT_EQ(cube->lastHit.touch.fingerId, 1);
    EXPECT_EQ(cube->lastHit.touch.screenPosition, engine::Vec2(540.0f, 960.0f));
}

}  // namespace
