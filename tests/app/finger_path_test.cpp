// Where a touch's finger is over time, and reference points on screens of other sizes: both are
// what lets a recording replay at exactly the pixels it was recorded at.
#include "app/finger_path.h"

#include <gtest/gtest.h>

#include "app/reference_screen.h"

namespace {

using app::FingerPath;
using app::ReferenceScreen;

TEST(FingerPathTest, GoesThroughThePathPointsInStraightLines) {
    app::TouchEvent swipe;
    swipe.kind = app::TouchKind::Swipe;
    swipe.from = {0, 0};
    swipe.to = {100, 100};
    swipe.seconds = 1.0;
    swipe.path = {{0.25, {50, 0}}, {0.5, {50, 50}}};
    struct Case {
        double elapsed;
        glm::dvec2 expected;
    };
    const Case cases[] = {
        {0.0, {0, 0}},     {-1.0, {0, 0}},         {0.125, {25, 0}},
        {0.25, {50, 0}},   {0.25 + 4e-6, {50, 0}},  // within the tolerance: the point itself
        {0.375, {50, 25}}, {0.5, {50, 50}},        {0.75, {75, 75}},
        {1.0, {100, 100}}, {5.0, {100, 100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FingerPath::PositionAt(swipe, c.elapsed), c.expected) << c.elapsed;
    }
    app::TouchEvent tap;
    tap.from = tap.to = {10, 20};
    EXPECT_EQ(FingerPath::PositionAt(tap, 0.5), glm::dvec2(10, 20));
    EXPECT_EQ(FingerPath::RoundTime(1.5000000782310963), 1.5);
    EXPECT_EQ(FingerPath::RoundTime(0.0166666675), 0.016667);
}

TEST(ReferenceScreenTest, ScalesPerAxisAndComesBackToTheSamePixels) {
    EXPECT_EQ(ReferenceScreen::ToScreen({540, 960}, {540, 960}), engine::Vec2(270, 480));
    EXPECT_EQ(ReferenceScreen::ToScreen({1080, 0}, {1000, 1000}), engine::Vec2(1000, 0));
    EXPECT_EQ(ReferenceScreen::FromScreen({270, 480}, {540, 960}), glm::dvec2(540, 960));
    // Round numbers where they give the same pixels back, every digit where they would not.
    EXPECT_EQ(ReferenceScreen::FromScreen({1, 1}, {3, 7}).x, 360.0);
    const engine::Vec2 sizes[] = {{540, 960}, {1080, 1920}, {333, 777}, {4096, 17}, {1, 1}};
    const engine::Vec2 points[] = {{0, 0}, {1, 1}, {123.456f, 7.89f}, {0.1f, 1e-3f}, {332.99f, 9}};
    for (const engine::Vec2 size : sizes) {
        for (const engine::Vec2 point : points) {
            const glm::dvec2 reference = ReferenceScreen::FromScreen(point, size);
            EXPECT_EQ(ReferenceScreen::ToScreen(reference, size), point)
                << point.x << "," << point.y << " on " << size.x << "x" << size.y;
        }
    }
}

}  // namespace
