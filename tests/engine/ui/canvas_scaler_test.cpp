// Canvas scale factors for screens and matches, and how a canvas and its children come out on
// screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/canvas_scaler.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::CanvasScaler;
using engine::RectTransform;
using engine::SceneNode;
using engine::Vec2;
using fixtures::ExpectRect;

// Compares computed canvas scales with hand-worked ones, first through the static formula alone,
// then through real canvases. The table test needs neither scene nor frame: it passes screen,
// reference size and match straight to `ComputeScaleFactor`. The fixture tests build a canvas
// node, add the scaler to it and read rectangles after a `Step`, since layout happens in the
// frame. Canvas rectangles are in canvas units and screen rectangles in pixels; the scale factor
// links the two.
struct ScaleCase {
    const char* name;
    Vec2 screen;
    Vec2 reference;
    float match;
    float expected;
};

TEST(CanvasScalerTest, ScaleFactorForScreensAndMatches) {
    const Vec2 portrait{1080, 1920};
    // A match of 0 takes the width ratio and 1 the height ratio; values between blend the
    // logarithms. At 2160 x 1920 the ratios are 2 and 1, so halfway gives 2^0.5 * 1^0.5, about
    // 1.414. A 0 x 0 screen has no usable ratio and must still give 1.
    const ScaleCase cases[] = {
        {"reference screen", {1080, 1920}, portrait, 0.0f, 1.0f},
        {"half size, width", {540, 960}, portrait, 0.0f, 0.5f},
        {"half size, height", {540, 960}, portrait, 1.0f, 0.5f},
        {"wide screen matching width", {2160, 1920}, portrait, 0.0f, 2.0f},
        {"wide screen matching height", {2160, 1920}, portrait, 1.0f, 1.0f},
        {"wide screen halfway", {2160, 1920}, portrait, 0.5f, std::sqrt(2.0f)},
        // Log-space blend: twice as wide and half as high evens out (a linear blend gives 1.25).
        {"wide and low halfway", {2160, 960}, portrait, 0.5f, 1.0f},
        {"720p phone by height", {720, 1280}, portrait, 1.0f, 1280.0f / 1920.0f},
        {"tall phone a quarter towards height",
         {1080, 2400},
         portrait,
         0.25f,
         std::exp2(0.25f * std::log2(2400.0f / 1920.0f))},
        {"landscape reference", {1920, 1080}, {1920, 1080}, 0.7f, 1.0f},
        {"match beyond 1 counts as 1", {2160, 1920}, portrait, 3.0f, 1.0f},
        {"minimised window", {0, 0}, portrait, 0.0f, 1.0f},
    };
    for (const ScaleCase& c : cases) {
        EXPECT_NEAR(CanvasScaler::ComputeScaleFactor(c.screen, c.reference, c.match), c.expected,
                    1e-5f)
            << c.name;
    }
}

class CanvasScreenTest : public fixtures::UiFixture {};

TEST_F(CanvasScreenTest, ScaledCanvasCoversTheScreenAndScalesItsChildren) {
    SceneNode& canvasNode = MakeCanvas("hud");
    auto& scaler = canvasNode.AddComponent<CanvasScaler>();
    // With match 0 the scale is 2160 / 1080 = 2, so the panel's 100..400 in x becomes 200..800 in
    // pixels.
    scaler.SetMatchWidthOrHeight(0.0f);
    RectTransform& panel = MakeRect(canvasNode, "panel", {100, 200}, {300, 400});
    SetScreenSize(2160, 3840);
    Step();

    const RectTransform& root = *canvasNode.GetComponent<RectTransform>();
    ExpectRect(root.Rect(), {0, 0}, {1080, 1920});
    ExpectRect(root.ScreenRect(), {0, 0}, {2160, 3840});
    ExpectRect(panel.Rect(), {100, 200}, {400, 600});
    ExpectRect(panel.ScreenRect(), {200, 400}, {800, 1200});

    // The screen turns into a wide one: the canvas matches the width, so it is less tall.
    SetScreenSize(1080, 960);
    // The new screen size reaches the rectangles in this pass. The width ratio is now 1, which
    // leaves 960 / 1 units of height.
    Step();
    ExpectRect(root.Rect(), {0, 0}, {1080, 960});
    ExpectRect(panel.ScreenRect(), {100, 200}, {400, 600});
}

TEST_F(CanvasScreenTest, BadReferenceResolutionIsReportedAndReplaced) {
    std::vector<std::string> warnings;
    engine::Log::Sink previous = engine::Log::SetSink(
        [&warnings](engine::LogLevel, std::string_view line) { warnings.emplace_back(line); });
    SceneNode& canvasNode = MakeCanvas("hud");
    auto& scaler = canvasNode.AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution({0, 1920});
    // The sink writes to the local `warnings`, so the previous one goes back before an `ASSERT`
    // can leave the function and end that vector's life.
    engine::Log::SetSink(previous);

    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'hud'"), std::string::npos) << warnings[0];
    EXPECT_EQ(scaler.ReferenceResolution(), CanvasScaler::DEFAULT_REFERENCE_RESOLUTION);
    // Both ratios against the 1080 x 1920 default are 0.5, so the result does not depend on the
    // match value.
    EXPECT_FLOAT_EQ(scaler.ScaleFactor({540, 960}), 0.5f);
}

}  // namespace
