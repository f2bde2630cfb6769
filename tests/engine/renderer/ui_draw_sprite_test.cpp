// Images drawn with sprites: the built-in shapes tinted by the image colour, 9-sliced corners that
// keep their radius, PNG sprites read upright from an assets folder, names and files that cannot
// be used (plain colour, one warning), and batching that keeps the drawing order.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/text_label.h"
#include "tests/engine/renderer/ui_draw_fixture.h"
#include "tests/fixtures/allocation_counter.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using engine::Image;
using engine::SceneNode;
using engine::Vec2;
using engine::Vec4;
using fixtures::Rgba;

constexpr Rgba NOTHING{0, 0, 0, 255};

class UiDrawSpriteTest : public fixtures::UiDrawFixture {
protected:
    Image& MakeSprite(SceneNode& canvas, const std::string& sprite, Vec2 min, Vec2 size,
                      Vec4 color = {1, 1, 1, 1}) {
        Image& image = MakeImage(canvas, sprite, min, size);
        image.SetSprite(sprite);
        image.SetColor(color);
        return image;
    }

    // Warnings logged while the test runs.
    void CaptureWarnings() {
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Warning) {
                warnings.emplace_back(line);
            }
        });
    }
    void TearDown() override { engine::Log::SetSink({}); }

    int WarningsNaming(const std::string& name) const {
        int count = 0;
        for (const std::string& line : warnings) {
            count += line.find("'" + name + "'") != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> warnings;
};

// An assets folder of the test's own: the shipped fonts, and PNGs written into it.
class SpriteAssets {
public:
    SpriteAssets() {
        std::filesystem::create_directories(Root() / "sprites");
        std::filesystem::create_directory_symlink(
            std::filesystem::path(CARFACTORY_ASSETS_DIR) / "fonts", Root() / "fonts");
    }
    std::filesystem::path Root() const { return _folder.Path() / "assets"; }
    const std::filesystem::path& Outside() const { return _folder.Path(); }

    // A PNG of `width` x `height` RGBA pixels given top row first, as PNG stores them.
    static void WritePng(const std::filesystem::path& file, int width, int height,
                         const std::vector<uint8_t>& rgba) {
        std::filesystem::create_directories(file.parent_path());
        ASSERT_NE(stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4),
                  0)
            << file;
    }

private:
    fixtures::TempFolder _folder;
};

// A 2 x 2 PNG: top left transparent, top right red, bottom left blue, bottom right green.
const std::vector<uint8_t> QUARTERS{255, 255, 255, 0,   255, 0,   0, 255,
                                    0,   0,   255, 255, 0,   255, 0, 255};

bool IsNear(Rgba actual, Rgba expected, int tolerance = 2) {
    return std::abs(actual.r - expected.r) <= tolerance &&
           std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

TEST_F(UiDrawSpriteTest, BuiltInShapesDrawTheirShapeInTheImageColour) {
    // 100 x 100 pixels at (50, 100): centre (50, 50) from the corner, radius 50.
    enum class Ink { None, Faint, Full };  // Faint: some of the tint, not all of it
    struct Probe {
        int dx, dy;  // from the rectangle's lower-left corner
        Ink ink;
    };
    struct Case {
        const char* sprite;
        Vec4 color;
        Rgba full;  // the tint where the shape is opaque
        std::vector<Probe> probes;
    } const cases[] = {
        {"circle",
         {0, 1, 0, 1},
         {0, 255, 0, 255},
         {{50, 50, Ink::Full},
          {50, 5, Ink::Full},
          {5, 50, Ink::Full},
          {4, 4, Ink::None},
          {90, 90, Ink::None}}},
        {"ring",
         {1, 0.5f, 0, 1},
         {255, 128, 0, 255},
         {{50, 3, Ink::Full},
          {97, 50, Ink::Full},
          {50, 50, Ink::None},
          {50, 30, Ink::None},
          {4, 96, Ink::None}}},
        // A soft blob: solid at the centre, fading towards the rim, nothing at the corners.
        {"glow",
         {1, 1, 1, 1},
         {255, 255, 255, 255},
         {{50, 50, Ink::Full}, {50, 20, Ink::Faint}, {3, 3, Ink::None}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        SceneNode& canvas = MakeCanvas("hud");
        MakeSprite(canvas, c.sprite, {50, 100}, {100, 100}, c.color);
        EXPECT_EQ(DrawFrame(), 1);

        int outside = 0;
        InkInside(50, 100, 150, 200, &outside);
        EXPECT_EQ(outside, 0) << "nothing outside the rectangle";
        for (const Probe& p : c.probes) {
            const Rgba pixel = Pixel(50 + p.dx, 100 + p.dy);
            SCOPED_TRACE(testing::Message() << "at " << p.dx << ", " << p.dy << ": " << pixel);
            switch (p.ink) {
                case Ink::None:
                    EXPECT_EQ(pixel, NOTHING);
                    break;
                case Ink::Full:
                    EXPECT_TRUE(IsNear(pixel, c.full, 3));
                    break;
                case Ink::Faint:
                    // The tint scaled down: same hue, neither black nor full.
                    EXPECT_GT(pixel.r, 20);
                    EXPECT_LT(pixel.r, c.full.r - 20);
                    EXPECT_EQ(pixel.r, pixel.g);
                    break;
            }
        }
        scene.DestroyImmediate(canvas);
    }
}

TEST_F(UiDrawSpriteTest, RoundedCornersKeepTheirRadiusWhateverTheRectangle) {
    struct Case {
        const char* name;
        Vec2 referenceResolution;  // zero: no scaler, one pixel per unit
        Vec2 size;                 // canvas units
        int radius;                // expected corner radius, pixels
    } const cases[] = {
        {"wide", {0, 0}, {220, 60}, 24},
        {"tall", {0, 0}, {60, 220}, 24},
        // Half a pixel per unit: the corner is 24 units, 12 pixels.
        {"scaled canvas", {540, 960}, {300, 120}, 12},
        // Too small for two corners: they shrink together, the shape stays closed.
        {"smaller than two corners", {0, 0}, {30, 30}, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneNode& canvas = MakeCanvas(c.name);
        const float unit = c.referenceResolution.x > 0 ? 0.5f : 1.0f;
        if (c.referenceResolution.x > 0) {
            canvas.AddComponent<engine::CanvasScaler>().SetReferenceResolution(
                c.referenceResolution);
        }
        MakeSprite(canvas, "rounded", Vec2(20.0f) / unit, c.size, {0, 0, 1, 1});
        DrawFrame();

        const int x0 = 20;
        const int y0 = 20;
        const int x1 = x0 + static_cast<int>(c.size.x * unit);
        const int y1 = y0 + static_cast<int>(c.size.y * unit);
        int outside = 0;
        InkInside(x0, y0, x1, y1, &outside);
        EXPECT_EQ(outside, 0);
        const Rgba blue{0, 0, 255, 255};
        EXPECT_EQ(Pixel((x0 + x1) / 2, (y0 + y1) / 2), blue) << "solid inside";
        // Each corner: cut away at the very corner, solid where the straight edges begin and
        // at half the radius in along the diagonal.
        const int r = c.radius;
        const std::array<std::array<int, 4>, 4> corners{{
            {x0, y0, 1, 1},
            {x1 - 1, y0, -1, 1},
            {x0, y1 - 1, 1, -1},
            {x1 - 1, y1 - 1, -1, -1},
        }};
        for (const auto& [cx, cy, sx, sy] : corners) {
            SCOPED_TRACE(testing::Message() << "corner at " << cx << ", " << cy);
            EXPECT_EQ(Pixel(cx + sx, cy + sy), NOTHING);
            EXPECT_TRUE(IsNear(Pixel(cx + sx * r, cy + sy * 1), blue, 60))
                << Pixel(cx + sx * r, cy + sy * 1);
            EXPECT_TRUE(IsNear(Pixel(cx + sx * 1, cy + sy * r), blue, 60))
                << Pixel(cx + sx * 1, cy + sy * r);
            EXPECT_EQ(Pixel(cx + sx * (r / 2), cy + sy * (r / 2)), blue);
        }
        scene.DestroyImmediate(canvas);
    }
}

TEST_F(UiDrawSpriteTest, PngSpriteDrawsUprightTintedAndWithItsAlpha) {
    SpriteAssets assets;
    SpriteAssets::WritePng(assets.Root() / "sprites" / "icons" / "quarters.png", 2, 2, QUARTERS);
    engine::UiRenderer own;
    std::string error;
    ASSERT_TRUE(own.Initialize(assets.Root(), error)) << error;

    SceneNode& canvas = MakeCanvas("hud");
    MakeSprite(canvas, "icons/quarters", {20, 20}, {100, 100});
    MakeSprite(canvas, "icons/quarters", {150, 20}, {100, 100}, {0.5f, 1, 1, 1});
    Step();
    engine::ClearFramebuffer({0, 0, 0, 1});
    EXPECT_EQ(own.Draw(scene, width, height, engine::Mat4(1.0f), engine::Vec3(0.0f)), 2);
    ASSERT_TRUE(engine::ReadFramebufferRgba(0, 0, width, height, pixels));

    EXPECT_EQ(Pixel(25, 115), NOTHING) << "top left is transparent";
    EXPECT_EQ(Pixel(115, 115), (Rgba{255, 0, 0, 255})) << "top right";
    EXPECT_EQ(Pixel(25, 25), (Rgba{0, 0, 255, 255})) << "bottom left";
    EXPECT_EQ(Pixel(115, 25), (Rgba{0, 255, 0, 255})) << "bottom right";
    EXPECT_TRUE(IsNear(Pixel(245, 115), {128, 0, 0, 255})) << "tinted: " << Pixel(245, 115);
}

// A white icon with soft edges (kept as its alpha alone) draws its alpha in the image colour,
// upright: opaque, half covered and clear texels.
TEST_F(UiDrawSpriteTest, WhitePngSpriteDrawsItsAlphaInTheImageColour) {
    SpriteAssets assets;
    // Top row: opaque white, half-transparent white; bottom row: clear, opaque white.
    SpriteAssets::WritePng(
        assets.Root() / "sprites" / "icon.png", 2, 2,
        {255, 255, 255, 255, 255, 255, 255, 128, 0, 0, 0, 0, 255, 255, 255, 255});
    engine::UiRenderer own;
    std::string error;
    ASSERT_TRUE(own.Initialize(assets.Root(), error)) << error;
    SceneNode& canvas = MakeCanvas("hud");
    MakeSprite(canvas, "icon", {20, 20}, {100, 100}, {1, 0.5f, 0, 1});
    Step();
    engine::ClearFramebuffer({0, 0, 0, 1});
    EXPECT_EQ(own.Draw(scene, width, height, engine::Mat4(1.0f), engine::Vec3(0.0f)), 1);
    ASSERT_TRUE(engine::ReadFramebufferRgba(0, 0, width, height, pixels));

    EXPECT_TRUE(IsNear(Pixel(25, 115), {255, 128, 0, 255})) << "top left: " << Pixel(25, 115);
    EXPECT_TRUE(IsNear(Pixel(115, 115), {128, 64, 0, 255})) << "top right: " << Pixel(115, 115);
    EXPECT_EQ(Pixel(25, 25), NOTHING) << "bottom left";
    EXPECT_TRUE(IsNear(Pixel(115, 25), {255, 128, 0, 255})) << "bottom right: " << Pixel(115, 25);
}

// Stretched far beyond its texels, a sprite blends its visible texels into its invisible ones:
// the fade must take no colour from the invisible texels (they are often left any colour).
TEST_F(UiDrawSpriteTest, ScaledUpSpriteEdgesTakeNoColourFromTransparentTexels) {
    SpriteAssets assets;
    // Left opaque red, right fully transparent green.
    SpriteAssets::WritePng(assets.Root() / "sprites" / "half.png", 2, 1,
                           {255, 0, 0, 255, 0, 255, 0, 0});
    engine::UiRenderer own;
    std::string error;
    ASSERT_TRUE(own.Initialize(assets.Root(), error)) << error;
    SceneNode& canvas = MakeCanvas("hud");
    MakeSprite(canvas, "half", {20, 20}, {200, 40});
    Step();
    engine::ClearFramebuffer({0, 0, 0, 1});
    own.Draw(scene, width, height, engine::Mat4(1.0f), engine::Vec3(0.0f));
    ASSERT_TRUE(engine::ReadFramebufferRgba(0, 0, width, height, pixels));

    int faded = 0;
    for (int x = 20; x < 220; ++x) {
        const Rgba p = Pixel(x, 40);
        EXPECT_LE(p.g, 1) << "green bled in at x " << x << ": " << p;
        faded += p.r > 20 && p.r < 235 ? 1 : 0;
    }
    EXPECT_GT(faded, 20) << "the red fades out across the middle";
}

// Plain quads and sprites share one shader: a sprite's edge, wherever it falls between pixels,
// must never draw as a line of the plain colour (a result panel's star showed one at its side).
TEST_F(UiDrawSpriteTest, ATransparentSpriteDrawsNothingEvenAtItsEdges) {
    SpriteAssets assets;
    SpriteAssets::WritePng(assets.Root() / "sprites" / "clear.png", 4, 4,
                           std::vector<uint8_t>(4 * 4 * 4, 0));
    engine::UiRenderer own;
    std::string error;
    ASSERT_TRUE(own.Initialize(assets.Root(), error)) << error;
    SceneNode& canvas = MakeCanvas("hud");
    // Edges on, beside and between pixel centres all over the screen, at the sizes of icons.
    const float steps[] = {0.0f, 0.125f, 0.25f, 0.5f, 0.75f, 0.875f};
    int count = 0;
    for (float y = 2.0f; y + 40.0f < static_cast<float>(height); y += 41.0f) {
        for (float x = 2.0f; x + 40.0f < static_cast<float>(width); x += 41.0f, ++count) {
            const float step = steps[count % std::size(steps)];
            const Vec2 size(37.5f - step * 8.0f, 37.5f - steps[(count / 3) % std::size(steps)]);
            MakeSprite(canvas, "clear", {x + step, y + steps[(count + 2) % std::size(steps)]}, size,
                       {1, 0.7f, 0.2f, 1});
        }
    }
    Step();
    engine::ClearFramebuffer({0, 0, 0, 1});
    own.Draw(scene, width, height, engine::Mat4(1.0f), engine::Vec3(0.0f));
    ASSERT_TRUE(engine::ReadFramebufferRgba(0, 0, width, height, pixels));
    int lit = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            lit += Pixel(x, y) == NOTHING ? 0 : 1;
        }
    }
    EXPECT_EQ(lit, 0) << "pixels of the plain colour";
}

TEST_F(UiDrawSpriteTest, UnusableSpritesDrawThePlainColourAndWarnOnce) {
    SpriteAssets assets;
    // Good images where a name escaping the sprites folder would find them.
    SpriteAssets::WritePng(assets.Root() / "secret.png", 2, 2, QUARTERS);
    SpriteAssets::WritePng(assets.Outside() / "secret.png", 2, 2, QUARTERS);
    std::filesystem::create_symlink(assets.Outside() / "secret.png",
                                    assets.Root() / "sprites" / "linked.png");
    std::ofstream(assets.Root() / "sprites" / "broken.png", std::ios::binary)
        << "not a png, only text pretending to be one";
    std::ofstream(assets.Root() / "sprites" / "empty.png", std::ios::binary);
    std::filesystem::create_directories(assets.Root() / "sprites" / "folder.png");
    SpriteAssets::WritePng(assets.Root() / "sprites" / "quarters.png", 2, 2, QUARTERS);
    engine::UiRenderer own;
    std::string error;
    ASSERT_TRUE(own.Initialize(assets.Root(), error)) << error;
    CaptureWarnings();

    struct Case {
        std::string name;
        const char* why;  // part of the warning
    } const cases[] = {
        {"missing", "does not exist"},
        {"broken", "not a PNG file"},
        {"empty", "empty"},
        {"folder", "is a folder"},
        {"linked", "leads outside"},
        {"../secret", "letters, digits"},
        {"a/../../secret", "letters, digits"},
        {"/etc/hostname", "empty part"},
        {"sub//quarters", "empty part"},
        {"quarters/", "empty part"},
        {"quarters.png", "letters, digits"},
        {"two words", "letters, digits"},
        {"back\\slash", "letters, digits"},
        {std::string(200, 'a'), "longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneNode& canvas = MakeCanvas("hud");
        MakeSprite(canvas, c.name, {10, 10}, {40, 40}, {0, 1, 0, 1});
        for (int frame = 0; frame < 3; ++frame) {
            Step();
            engine::ClearFramebuffer({0, 0, 0, 1});
            EXPECT_EQ(own.Draw(scene, width, height, engine::Mat4(1.0f), engine::Vec3(0.0f)), 1);
        }
        ASSERT_TRUE(engine::ReadFramebufferRgba(0, 0, width, height, pixels));
        int outside = 0;
        EXPECT_EQ(InkInside(10, 10, 50, 50, &outside).count, 40 * 40);
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(Pixel(12, 48), (Rgba{0, 255, 0, 255})) << "the plain colour, not a sprite";
        ASSERT_EQ(WarningsNaming(c.name), 1) << "one warning over three frames";
        for (const std::string& line : warnings) {
            if (line.find("'" + c.name + "'") != std::string::npos) {
                EXPECT_NE(line.find(c.why), std::string::npos) << line;
            }
        }
        scene.DestroyImmediate(canvas);
    }

    // A failure is remembered until the renderer starts over, even if the file turns up.
    SceneNode& canvas = MakeCanvas("hud");
    MakeSprite(canvas, "missing", {10, 10}, {40, 40});
    SpriteAssets::WritePng(assets.Root() / "sprites" / "missing.png", 2, 2, QUARTERS);
    Step();
    engine::ClearFramebuffer({0, 0, 0, 1});
    own.Draw(scene, width, height, engine::Mat4(1.0f), engine::Vec3(0.0f));
    ASSERT_TRUE(engine::ReadFramebufferRgba(0, 0, width, height, pixels));
    EXPECT_EQ(Pixel(12, 48), (Rgba{255, 255, 255, 255})) << "still plain";
    ASSERT_TRUE(own.Initialize(assets.Root(), error)) << error;
    engine::ClearFramebuffer({0, 0, 0, 1});
    own.Draw(scene, width, height, engine::Mat4(1.0f), engine::Vec3(0.0f));
    ASSERT_TRUE(engine::ReadFramebufferRgba(0, 0, width, height, pixels));
    EXPECT_EQ(Pixel(12, 48), NOTHING) << "read after starting over: its transparent corner";
    EXPECT_EQ(WarningsNaming("missing"), 1);
}

TEST_F(UiDrawSpriteTest, BatchesShareATextureOnlyWhereDrawingOrderAllows) {
    SceneNode& canvas = MakeCanvas("hud");
    MakeSprite(canvas, "circle", {0, 0}, {120, 120}, {0, 1, 0, 1});
    MakeImage(canvas, "plain over the circle", {40, 40}, {40, 40}).SetColor({1, 0, 0, 1});
    MakeSprite(canvas, "rounded", {150, 0}, {120, 120}, {1, 1, 0, 1});
    MakeSprite(canvas, "circle", {50, 50}, {20, 20}, {0, 0, 1, 1});
    auto& label =
        MakeRect(canvas, "label", {0, 200}, {270, 80}).Node().AddComponent<engine::TextLabel>();
    label.SetText("12");
    MakeImage(canvas, "plain after the text", {0, 300}, {10, 10});
    EXPECT_EQ(DrawFrame(), 6);

    // Circle + plain, rounded, small circle, text + plain: a later circle may not be pulled
    // forward into the first run, under the plain square.
    EXPECT_EQ(renderer.LastDrawCalls(), 4);
    EXPECT_EQ(Pixel(60, 60), (Rgba{0, 0, 255, 255})) << "the small circle on top";
    EXPECT_EQ(Pixel(45, 45), (Rgba{255, 0, 0, 255})) << "the plain square over the big circle";
    EXPECT_EQ(Pixel(60, 20), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(210, 60), (Rgba{255, 255, 0, 255}));
}

// The font atlas and the built-in shapes are one-channel textures, PNG sprites are RGBA: each run
// must read its own texture its own way, also a run that began with plain quads and took its
// texture from the first sprite in it, and reading them so costs no draw call of its own.
TEST_F(UiDrawSpriteTest, OneChannelAndRgbaTexturesInTurnEachDrawTheirOwnColours) {
    SpriteAssets assets;
    SpriteAssets::WritePng(assets.Root() / "sprites" / "quarters.png", 2, 2, QUARTERS);
    engine::UiRenderer own;
    std::string error;
    ASSERT_TRUE(own.Initialize(assets.Root(), error)) << error;

    SceneNode& canvas = MakeCanvas("hud");
    MakeImage(canvas, "plain", {0, 0}, {40, 40}).SetColor({1, 0, 1, 1});
    MakeSprite(canvas, "rounded", {50, 0}, {80, 80}, {0, 1, 1, 1});
    MakeSprite(canvas, "quarters", {140, 0}, {100, 100});
    auto& label =
        MakeRect(canvas, "label", {0, 120}, {270, 80}).Node().AddComponent<engine::TextLabel>();
    label.SetText("88");
    label.SetFontSize(64.0f);
    label.SetColor({1, 1, 0, 1});
    MakeSprite(canvas, "quarters", {20, 220}, {100, 100});
    MakeSprite(canvas, "circle", {150, 220}, {100, 100}, {0, 1, 0, 1});
    Step();
    engine::ClearFramebuffer({0, 0, 0, 1});
    EXPECT_EQ(own.Draw(scene, width, height, engine::Mat4(1.0f), engine::Vec3(0.0f)), 6);
    EXPECT_EQ(own.LastDrawCalls(), 5) << "plain + rounded, quarters, text, quarters, circle";
    ASSERT_TRUE(engine::ReadFramebufferRgba(0, 0, width, height, pixels));
    EXPECT_EQ(Pixel(20, 20), (Rgba{255, 0, 255, 255})) << "plain";
    EXPECT_EQ(Pixel(90, 40), (Rgba{0, 255, 255, 255})) << "rounded, in the run of the plain";
    EXPECT_EQ(Pixel(145, 95), NOTHING) << "quarters: transparent top left";
    EXPECT_EQ(Pixel(235, 95), (Rgba{255, 0, 0, 255})) << "quarters: red top right";
    EXPECT_EQ(Pixel(145, 5), (Rgba{0, 0, 255, 255})) << "quarters: blue bottom left";
    EXPECT_EQ(Pixel(25, 225), (Rgba{0, 0, 255, 255})) << "quarters after the text";
    EXPECT_EQ(Pixel(115, 315), (Rgba{255, 0, 0, 255})) << "quarters after the text";
    EXPECT_EQ(Pixel(200, 270), (Rgba{0, 255, 0, 255})) << "circle after the quarters";
    EXPECT_EQ(Pixel(152, 222), NOTHING) << "outside the circle";
    int yellow = 0;
    for (int y = 120; y < 200; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba p = Pixel(x, y);
            ASSERT_TRUE(p.r == p.g && p.b == 0) << "text at " << x << ", " << y << ": " << p;
            yellow += p.r == 255 ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 200) << "the text is drawn";
}

TEST_F(UiDrawSpriteTest, SteadyStateFramesWithSpritesAndRichTextAllocateNothing) {
    SceneNode& canvas = MakeCanvas("hud");
    MakeSprite(canvas, "rounded", {0, 0}, {270, 60}, {0.2f, 0.4f, 1, 1});
    MakeSprite(canvas, "circle", {10, 10}, {40, 40});
    MakeSprite(canvas, "no-such-sprite", {60, 10}, {40, 40});
    auto& label =
        MakeRect(canvas, "money", {0, 100}, {270, 40}).Node().AddComponent<engine::TextLabel>();
    label.SetRichText(true);
    label.SetText("<b>$</b><color=#FFD000>1,250</color> <size=20>+15</size>");
    CaptureWarnings();
    DrawFrame();
    DrawFrame();

    fixtures::AllocationCounter counter;
    for (int i = 0; i < 3; ++i) {
        renderer.Draw(scene, width, height, engine::Mat4(1.0f), engine::Vec3(0.0f));
    }
    EXPECT_EQ(counter.Allocations(), 0u);
}

}  // namespace
