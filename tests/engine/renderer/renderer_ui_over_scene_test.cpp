// The UI pass draws over the 3D scene: a button on a screen-space canvas covers the box behind
// it, and the box shows around it.
#include <gtest/gtest.h>

#include "engine/input/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/renderer/renderer_draw_fixture.h"

namespace {

using fixtures::Color;

constexpr engine::Vec4 RED{1, 0, 0, 1};

// The UI lays itself out for the screen's size, here the offscreen context's.
class RendererUiOverSceneTest : public fixtures::RendererDrawFixture {
protected:
    void SetUp() override {
        RendererDrawFixture::SetUp();
        engine::Screen::SetSize(width, height);
    }
    void TearDown() override { engine::Screen::Reset(); }
};

TEST_F(RendererUiOverSceneTest, AButtonDrawsOverTheBoxBehindIt) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    MakeMesh("box", {0, 0, 0}, RED, {3, 3, 3});
    engine::SceneNode& canvas = Scene().CreateNode("canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneNode& button = Scene().CreateNode("button", &canvas);
    auto& rect = button.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({40, 40});  // in the middle of the screen, far smaller than the box
    button.AddComponent<engine::Image>().SetColor({0, 0.8f, 0, 1});
    button.AddComponent<engine::Button>();
    DrawFrame();
    DrawFrame();  // the first frame lays the UI out

    const Color middle = Centre();
    EXPECT_GT(middle.g, 0.6f) << "the button is on top: " << middle;
    EXPECT_LT(middle.r, 0.1f) << middle;
    const Color beside = Pixel(width / 2 + 40, height / 2);
    EXPECT_GT(beside.r, 0.3f) << "the box shows around the button: " << beside;
    EXPECT_LT(beside.g, 0.05f) << beside;
}

}  // namespace
