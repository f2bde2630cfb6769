// Canvas groups fade what they hold: drawn offscreen and read back over black, a white image under
// groups shows the product of their alphas.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text_label.h"
#include "tests/engine/renderer/ui_draw_fixture.h"

namespace {

using engine::CanvasGroup;
using engine::SceneNode;

class UiDrawGroupTest : public fixtures::UiDrawFixture {
protected:
    // The highest red level in the pixel rectangle [0, x1) x [0, y1) of the last frame.
    int BrightestRed(int x1, int y1) const {
        int brightest = 0;
        for (int y = 0; y < y1; ++y) {
            for (int x = 0; x < x1; ++x) {
                brightest = std::max(brightest, Pixel(x, y).r);
            }
        }
        return brightest;
    }
};

TEST_F(UiDrawGroupTest, GroupsMultiplyTheOpacityOfEverythingUnderThem) {
    struct Case {
        const char* name;
        std::vector<float> groupAlphas;  // outermost first, each on a node above the image
        float imageAlpha;
        int expectedLevel;  // of every channel, 0..255, over black
        int drawn;
    };
    const Case cases[] = {
        {"no group", {}, 1.0f, 255, 1},
        {"half-faded group", {0.5f}, 1.0f, 128, 1},
        {"same as a half-transparent image", {}, 0.5f, 128, 1},
        {"groups inside groups", {0.5f, 0.5f}, 1.0f, 64, 1},
        {"group over a translucent image", {0.5f}, 0.5f, 64, 1},
        {"faded out", {0.5f, 0.0f}, 1.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneNode& canvas = MakeCanvas(c.name);
        SceneNode* parent = &canvas;
        for (const float alpha : c.groupAlphas) {
            parent = &MakeRect(*parent, "group", {0, 0}, {100, 100}).Node();
            parent->AddComponent<CanvasGroup>().SetAlpha(alpha);
        }
        MakeImage(*parent, "image", {10, 10}, {40, 40}).SetColor({1, 1, 1, c.imageAlpha});
        EXPECT_EQ(DrawFrame(), c.drawn);
        const fixtures::Rgba pixel = Pixel(30, 30);
        EXPECT_NEAR(pixel.r, c.expectedLevel, 2) << pixel;
        EXPECT_NEAR(pixel.g, c.expectedLevel, 2) << pixel;
        EXPECT_NEAR(pixel.b, c.expectedLevel, 2) << pixel;
        scene.DestroyImmediate(canvas);
    }
}

TEST_F(UiDrawGroupTest, AHalfFadedGroupDrawsItsLabelsHalfAsOpaque) {
    SceneNode& canvas = MakeCanvas("hud");
    auto& label =
        MakeRect(canvas, "title", {0, 0}, {270, 100}).Node().AddComponent<engine::TextLabel>();
    label.SetText("MMMM");
    label.SetFontSize(60);
    DrawFrame();
    ASSERT_GT(BrightestRed(270, 100), 250) << "the glyphs' cores are fully lit";
    canvas.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    DrawFrame();
    EXPECT_NEAR(BrightestRed(270, 100), 128, 3);
}

}  // namespace
