// Drawing the interface into the shared offscreen context and reading the pixels back: a UI
// scene on the context's 270 x 480 screen, a UiRenderer started on the shipped assets, and
// helpers that look for ink in and out of rectangles.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/renderer/ui_readback.h"
#include "engine/renderer/ui_renderer.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/fixtures/gl_context.h"

namespace fixtures {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Pixel bounds [min, max) of the pixels that differ from the background.
struct InkBox {
    int count = 0;
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
};

class UiDrawFixture : public UiFixture {
protected:
    static constexpr Rgba BACKGROUND{0, 0, 0, 255};

    void SetUp() override {
        std::string why;
        context = GlContext::Get(&why);
        if (context == nullptr) {
            GTEST_SKIP() << "no GL context: " << why;
        }
        width = context->Width();
        height = context->Height();
        SetScreenSize(width, height);
        std::string error;
        ASSERT_TRUE(renderer.Initialize(CARFACTORY_ASSETS_DIR, error)) << error;
    }

    // Runs a frame (layout included), clears to black and draws the interface; returns the
    // number of elements drawn and keeps the pixels.
    int DrawFrame(const engine::Mat4& viewProjection = engine::Mat4(1.0f),
                  engine::Vec3 cameraPosition = engine::Vec3(0.0f)) {
        Step();
        engine::ClearFramebuffer({0.0f, 0.0f, 0.0f, 1.0f});
        const int drawn = renderer.Draw(scene, width, height, viewProjection, cameraPosition);
        EXPECT_TRUE(engine::ReadFramebufferRgba(0, 0, width, height, pixels));
        return drawn;
    }

    Rgba Pixel(int x, int y) const {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }

    // The ink inside the pixel rectangle [x0, x1) x [y0, y1) and the ink count outside it.
    InkBox InkInside(int x0, int y0, int x1, int y1, int* outside = nullptr) const {
        InkBox box;
        int elsewhere = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (Pixel(x, y) == BACKGROUND) {
                    continue;
                }
                if (x < x0 || x >= x1 || y < y0 || y >= y1) {
                    ++elsewhere;
                    continue;
                }
                ++box.count;
                box.minX = std::min(box.minX, x);
                box.minY = std::min(box.minY, y);
                box.maxX = std::max(box.maxX, x + 1);
                box.maxY = std::max(box.maxY, y + 1);
            }
        }
        if (outside != nullptr) {
            *outside = elsewhere;
        }
        return box;
    }

    GlContext* context = nullptr;
    int width = 0;
    int height = 0;
    engine::UiRenderer renderer;
    std::vector<uint8_t> pixels;
};

}  // namespace fixtures
