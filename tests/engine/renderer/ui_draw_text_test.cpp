// Text labels drawn from the baked font: ink inside the label's box only, placed by alignment,
// sized with the canvas, in the label's colour; and a font file that cannot be used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/renderer/font_atlas.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/text_label.h"
#include "tests/engine/renderer/ui_draw_fixture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using engine::SceneNode;
using engine::TextLabel;
using engine::UiAlignment;
using engine::Vec2;
using engine::Vec4;
using fixtures::InkBox;

// Draws labels and measures the box and amount of ink they leave, so the checks are about size,
// place and colour and need no stored images. Several tests draw once for a reference measurement,
// then change the label or canvas and compare the second frame with the first. The atlas test
// reads glyph data without drawing, and the last fixture sets up only the GL context and screen
// size, so its test can start a renderer of its own on damaged font files.
class UiDrawTextTest : public fixtures::UiDrawFixture {
protected:
    // A label over the box [min, min + size) of a fresh canvas.
    TextLabel& MakeLabel(std::string_view text, Vec2 min, Vec2 size, float fontSize = 48.0f) {
        SceneNode& canvas = MakeCanvas("hud");
        auto& label = MakeRect(canvas, "label", min, size).Node().AddComponent<TextLabel>();
        label.SetText(text);
        label.SetFontSize(fontSize);
        return label;
    }
};

TEST_F(UiDrawTextTest, MoneyLabelInksInsideItsBoxOnly) {
    MakeLabel("$123", {35, 200}, {200, 80});
    EXPECT_EQ(DrawFrame(), 1);

    int outside = 0;
    // The arguments are two corners, not a corner and a size: 35 + 200 = 235 and 200 + 80 = 280.
    const InkBox ink = InkInside(35, 200, 235, 280, &outside);
    EXPECT_EQ(outside, 0);
    // Four glyphs of 48 px: roughly 120 px wide and 35 px tall, not a blot and not a speck.
    EXPECT_GT(ink.count, 400);
    // Less than half of the box's 16000 pixels, which glyphs drawn as solid blocks could exceed.
    EXPECT_LT(ink.count, 200 * 80 / 2);
    EXPECT_NEAR(ink.maxX - ink.minX, 120, 25);
    EXPECT_NEAR(ink.maxY - ink.minY, 38, 10);
}

// Rich text is never turned on here, so the label must show its brackets by default.
TEST_F(UiDrawTextTest, TextTakesTheLabelColourAndTagsArePlainText) {
    TextLabel& label = MakeLabel("<b>7</b>", {0, 200}, {270, 80});
    label.SetColor({1, 0, 0, 1});
    DrawFrame();
    const InkBox tagged = InkInside(0, 0, width, height);
    for (int y = tagged.minY; y < tagged.maxY; ++y) {
        for (int x = tagged.minX; x < tagged.maxX; ++x) {
            const fixtures::Rgba p = Pixel(x, y);
            // Holds for faded edge pixels too, since red blended over black gains no green or
            // blue. The ASSERT stops at the first bad pixel instead of reporting hundreds.
            ASSERT_TRUE(p.g == 0 && p.b == 0) << "at " << x << ", " << y << ": " << p;
        }
    }

    label.SetText("7");
    DrawFrame();
    const InkBox plain = InkInside(0, 0, width, height);
    // Eight characters against one; the factor is only 4 because brackets, slash and letters
    // differ in width from the digit.
    EXPECT_GT(tagged.maxX - tagged.minX, 4 * (plain.maxX - plain.minX))
        << "the tags are drawn as characters";
}

// Over a grey panel each pixel of a glyph's quad is the panel blended towards the label colour by
// the atlas' coverage at that pixel, the same fraction in every channel: none (the panel showing
// through around the glyph), some (its antialiased edge) or all. Reading the one-channel atlas as
// anything but premultiplied white coverage breaks that: an opaque quad blots the panel out, an
// alpha without the colour scaled by it brightens the edges past the label colour.
TEST_F(UiDrawTextTest, GlyphsBlendTheLabelColourOverWhatIsBelowByTheirCoverage) {
    constexpr Vec4 PANEL{0.5f, 0.5f, 0.5f, 1.0f};
    constexpr Vec4 LABEL{1.0f, 0.8f, 0.0f, 1.0f};
    SceneNode& canvas = MakeCanvas("hud");
    MakeImage(canvas, "panel", {0, 180}, {270, 120}).SetColor(PANEL);
    auto& label = MakeRect(canvas, "label", {35, 200}, {200, 80}).Node().AddComponent<TextLabel>();
    label.SetText("$123");
    label.SetFontSize(48.0f);
    label.SetColor(LABEL);
    EXPECT_EQ(DrawFrame(), 2);

    const fixtures::Rgba panel = Pixel(5, 185);
    ASSERT_EQ(panel, (fixtures::Rgba{128, 128, 128, 255}));
    int untouched = 0;
    int partial = 0;
    int full = 0;
    for (int y = 180; y < 300; ++y) {
        for (int x = 0; x < width; ++x) {
            const fixtures::Rgba p = Pixel(x, y);
            // The coverage from the blue channel, where the label colour has none.
            const float coverage = 1.0f - static_cast<float>(p.b) / static_cast<float>(panel.b);
            const auto blended = [&](int under, float over) {
                return static_cast<float>(under) + coverage * (over * 255.0f - under);
            };
            ASSERT_NEAR(p.r, blended(panel.r, LABEL.x), 2.5f)
                << "at " << x << ", " << y << ": " << p;
            ASSERT_NEAR(p.g, blended(panel.g, LABEL.y), 2.5f)
                << "at " << x << ", " << y << ": " << p;
            untouched += p == panel ? 1 : 0;
            full += p.b == 0 ? 1 : 0;
            partial += p.b > 10 && p.b < 118 ? 1 : 0;
        }
    }
    // Four glyphs of 48 px: solid strokes, and antialiased edges all round them.
    EXPECT_GT(full, 50);
    EXPECT_GT(partial, 100);
    EXPECT_GT(untouched, 270 * 120 - 200 * 80) << "the panel shows around and between the glyphs";
}

TEST_F(UiDrawTextTest, AlignmentPlacesTheTextInItsBox) {
    // Box 230 x 120 px; a 48 px line of "$123" leaves room on every side.
    const Vec2 min{20, 150};
    const Vec2 size{230, 120};
    TextLabel& label = MakeLabel("$123", min, size);
    DrawFrame();
    // Alignment moves the text without resizing it, so this one measurement gives the ink size
    // expected in all nine positions.
    const InkBox centred = InkInside(0, 0, width, height);
    const int inkWidth = centred.maxX - centred.minX;
    const int inkHeight = centred.maxY - centred.minY;

    // Relies on the alignments being numbered 0 to 8 without gaps, with their names in the same
    // order.
    for (int index = 0; index < 9; ++index) {
        const auto alignment = static_cast<UiAlignment>(index);
        SCOPED_TRACE(engine::EnumNames<UiAlignment>::NAMES[index]);
        label.SetAlignment(alignment);
        DrawFrame();
        int outside = 0;
        const InkBox ink = InkInside(20, 150, 250, 270, &outside);
        EXPECT_EQ(outside, 0);
        // The share of the free space left before the text. With ink 120 px wide, 230 - 120 = 110
        // px are free, so a fraction of 0 puts its left edge at 20, 0.5 at 75 and 1 at 130.
        const Vec2 f = engine::AlignmentFraction(alignment);
        // Side bearings and the line's ascent/descent keep ink a few pixels off the edges.
        EXPECT_NEAR(ink.minX, min.x + (size.x - static_cast<float>(inkWidth)) * f.x, 6.0f);
        EXPECT_NEAR(ink.minY, min.y + (size.y - static_cast<float>(inkHeight)) * f.y, 12.0f);
    }
}

TEST_F(UiDrawTextTest, FontSizeIsInCanvasUnits) {
    // 96 units at half a pixel per unit draws as large as 48 units on an unscaled canvas.
    MakeLabel("$123", {35, 200}, {200, 80}, 48.0f);
    DrawFrame();
    const InkBox unscaled = InkInside(0, 0, width, height);
    // Without this the first label would still be drawn and widen the second measurement.
    scene.DestroyImmediate(scene.Root(0));

    SceneNode& canvas = MakeCanvas("scaled");
    canvas.AddComponent<engine::CanvasScaler>().SetReferenceResolution({540, 960});
    // At half a pixel per unit this is the first label's box again: (70, 400) becomes (35, 200)
    // and 400 x 160 becomes 200 x 80.
    auto& label = MakeRect(canvas, "label", {70, 400}, {400, 160}).Node().AddComponent<TextLabel>();
    label.SetText("$123");
    label.SetFontSize(96.0f);
    DrawFrame();
    const InkBox scaled = InkInside(0, 0, width, height);

    EXPECT_NEAR(scaled.maxY - scaled.minY, unscaled.maxY - unscaled.minY, 1);
    EXPECT_NEAR(scaled.maxX - scaled.minX, unscaled.maxX - unscaled.minX, 1);
}

TEST_F(UiDrawTextTest, LinesStackDownwards) {
    TextLabel& label = MakeLabel("1", {0, 100}, {270, 300});
    DrawFrame();
    const InkBox one = InkInside(0, 0, width, height);
    // Three lines of 48 px need 144 px, well within the box's 300, so the box does not affect the
    // result.
    label.SetText("1\n1\n1");
    DrawFrame();
    const InkBox three = InkInside(0, 0, width, height);
    // Three lines: the ink grows by two line heights (the font size: this font has no line gap).
    EXPECT_NEAR((three.maxY - three.minY) - (one.maxY - one.minY), 2 * 48, 2);
    EXPECT_NEAR(three.minX, one.minX, 1) << "each line is centred on its own";
}

TEST(UiDrawFontTest, AtlasCoversPrintableAsciiAndLatinOne) {
    engine::FontAtlas atlas;
    std::string error;
    ASSERT_TRUE(
        atlas.Load(std::filesystem::path(CARFACTORY_ASSETS_DIR) / "fonts/DejaVuSans.ttf", error))
        << error;
    for (uint32_t c = '!'; c <= '~'; ++c) {
        const auto& glyph = atlas.GlyphFor(c);
        EXPECT_TRUE(glyph.present && !glyph.empty && glyph.advance > 0) << "'" << char(c) << "'";
    }
    // The shipped font is cut down to what the atlas bakes (scripts/make_font.sh): every Latin-1
    // character is still the font's own, none the replacement.
    for (uint32_t c = 0xA0; c <= 0xFF; ++c) {
        EXPECT_TRUE(atlas.GlyphFor(c).present) << "U+" << std::hex << c;
    }
    EXPECT_EQ(&atlas.GlyphFor(0x4E2D), &atlas.GlyphFor('?')) << "beyond the atlas: replacement";
    EXPECT_LT(atlas.Kerning('A', 'V'), 0.0f) << "kerning pairs from the font";
}

class UiDrawBrokenFontTest : public fixtures::UiDrawFixture {
protected:
    // Replaces the base SetUp without calling it, so the test must use its own renderer rather
    // than the fixture's. Skipping here keeps the test body from running, so `context` is not null
    // there.
    void SetUp() override {
        std::string why;
        context = fixtures::GlContext::Get(&why);
        if (context == nullptr) {
            GTEST_SKIP() << "no GL context: " << why;
        }
        width = context->Width();
        height = context->Height();
        SetScreenSize(width, height);
    }
};

TEST_F(UiDrawBrokenFontTest, FailsWithTheFileNamedAndStillDrawsImages) {
    std::ifstream good(std::filesystem::path(CARFACTORY_ASSETS_DIR) / "fonts/DejaVuSans.ttf",
                       std::ios::binary);
    const std::string font((std::istreambuf_iterator<char>(good)),
                           std::istreambuf_iterator<char>());
    // Makes sure that cutting the font to 4096 bytes really removes something; otherwise the
    // "truncated" case would hold a whole font.
    ASSERT_GT(font.size(), 4096u);
    struct Case {
        const char* name;
        // With both `write` and `folder` false nothing is created, not even the "fonts" folder.
        bool write;
        std::string contents;
        const char* why = "";
        bool folder = false;
    } const cases[] = {
        {"missing", false, "", "does not exist"},
        {"empty", true, ""},
        {"not a font", true, "this is a text file, not a font, but it is long enough\n"},
        {"truncated", true, font.substr(0, 4096)},
        {"a folder", false, "", "is a folder", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no file from an earlier case can be found.
        fixtures::TempFolder assets;
        const std::filesystem::path file = assets.Path() / "fonts" / "DejaVuSans.ttf";
        if (c.write) {
            std::filesystem::create_directories(file.parent_path());
            // The stream is a temporary that closes at the end of the statement, so the bytes are
            // on disk before Initialize reads them.
            std::ofstream(file, std::ios::binary) << c.contents;
        }
        if (c.folder) {
            std::filesystem::create_directories(file);
        }
        engine::UiRenderer broken;
        std::string error;
        EXPECT_FALSE(broken.Initialize(assets.Path(), error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;

        // Without text the rest of the interface still draws.
        SceneNode& canvas = MakeCanvas("hud");
        MakeImage(canvas, "bar", {0, 0}, {20, 20});
        auto& label =
            MakeRect(canvas, "label", {0, 100}, {200, 80}).Node().AddComponent<TextLabel>();
        label.SetText("$123");
        // The frame is stepped, cleared, drawn and read by hand because it must come from
        // `broken`, even though its Initialize failed.
        Step();
        engine::ClearFramebuffer({0, 0, 0, 1});
        // Only the image counts; the label has text but no font to draw it with.
        EXPECT_EQ(broken.Draw(scene, width, height, engine::Mat4(1.0f), engine::Vec3(0.0f)), 1);
        ASSERT_TRUE(engine::ReadFramebufferRgba(0, 0, width, height, pixels));
        int outside = 0;
        // 20 x 20 pixels fully covered and no ink elsewhere, so the label left no stray marks
        // either.
        EXPECT_EQ(InkInside(0, 0, 20, 20, &outside).count, 400);
        EXPECT_EQ(outside, 0);
        scene.DestroyImmediate(canvas);
    }
}

}  // namespace
