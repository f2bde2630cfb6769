// An engine on the default 1080 x 1920 screen, advanced frame by frame through the real frame
// loop, and builders for canvases and rectangles.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/math/types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/fixtures/engine_fixture.h"

namespace fixtures {

inline constexpr float UI_FRAME = 1.0f / 60.0f;

class UiFixture : public ::testing::Test, public EngineFixture {
protected:
    // One frame that lasted `seconds`.
    void Step(float seconds = UI_FRAME) { EngineFixture::Step(1, seconds); }
    void Steps(int count, float seconds = UI_FRAME) { EngineFixture::Step(count, seconds); }

    engine::SceneNode& MakeCanvas(std::string name, int sortingOrder = 0) {
        engine::SceneNode& node = scene.CreateNode(std::move(name));
        node.AddComponent<engine::RectTransform>();
        node.AddComponent<engine::Canvas>().SetSortingOrder(sortingOrder);
        return node;
    }

    // A rectangle anchored and pivoted at its parent's bottom-left corner, so that its rectangle
    // is `min` .. `min + size` in the parent's units.
    engine::RectTransform& MakeRect(engine::SceneNode& parent, std::string name, engine::Vec2 min,
                                    engine::Vec2 size) {
        engine::SceneNode& node = scene.CreateNode(std::move(name), &parent);
        auto& rect = node.AddComponent<engine::RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition(min);
        rect.SetSizeDelta(size);
        return rect;
    }

    engine::Image& MakeImage(engine::SceneNode& parent, std::string name, engine::Vec2 min,
                             engine::Vec2 size) {
        return MakeRect(parent, std::move(name), min, size).Node().AddComponent<engine::Image>();
    }
};

// Rectangles compared corner by corner.
inline void ExpectRect(const engine::UiRect& actual, engine::Vec2 min, engine::Vec2 max,
                       float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.min.x, min.x, tolerance);
    EXPECT_NEAR(actual.min.y, min.y, tolerance);
    EXPECT_NEAR(actual.max.x, max.x, tolerance);
    EXPECT_NEAR(actual.max.y, max.y, tolerance);
}

}  // namespace fixtures
