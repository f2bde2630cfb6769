/*
 * Checks which way the canvas scaler is set for a range of screen sizes, using a new canvas for
 * each.
 */
#include "game/ui/canvas_scaler_ratio_setup.h"

#include <gtest/gtest.h>

#include "engine/input/screen.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"

namespace {

TEST(CanvasScalerRatioSetupTest, WiderScreensThanThePortraitReferenceMatchTheHeight) {
    struct Case {
        int width;
        int height;
        float match;
    };
    // The limit is 1080 / 1920 = 0.5625: 1440 x 2560 equals it and gives 0, while 1200 x 1920 is
    // 0.625 and gives 1.
    const Case cases[] = {
        {1080, 1920, 0.0f}, {1440, 2560, 0.0f}, {1080, 2340, 0.0f},
        {1200, 1920, 1.0f}, {1536, 2048, 1.0f}, {1920, 1080, 1.0f},
    };
    engine::Engine engine;
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.width, c.height);
        engine::SceneNode& node = engine.GetScene().CreateNode("Canvas");
        node.SetActive(false);
        auto& scaler = node.AddComponent<engine::CanvasScaler>();
        // Neither expected result is 0.5, so the component must write the value itself.
        scaler.SetMatchWidthOrHeight(0.5f);
        node.AddComponent<game::CanvasScalerRatioSetup>();
        node.SetActive(true);
        EXPECT_EQ(scaler.MatchWidthOrHeight(), c.match) << c.width << " x " << c.height;
    }
    // The screen size is static and would carry over into later tests.
    engine::Screen::Reset();
}

}  // namespace
