// Rich text: which angle brackets are tags, tags taking no room and drawing nothing (or drawing as
// text when rich text is off or they are not well formed), and colour spans colouring their text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/renderer/rich_text_tag.h"
#include "engine/ui/text_label.h"
#include "tests/engine/renderer/ui_draw_fixture.h"

namespace {

using engine::RichTextTag;
using engine::SceneNode;
using engine::TextLabel;
using engine::UiAlignment;
using engine::Vec4;
using fixtures::Rgba;
using Kind = RichTextTag::Kind;

// Checks rich text at two levels: the tag reader alone, asked about one position in a string, and
// whole labels drawn to a frame and judged by their pixels. The drawing tests make a label, draw a
// frame and read it back, either comparing it with a plain label's frame or reducing it to one
// colour per glyph. Making a label also makes a canvas, so each case destroys its canvas before
// the next one draws.
TEST(RichTextTagTest, ReadsWellFormedTagsAndColourValues) {
    struct Case {
        const char* text;
        size_t at;
        Kind kind;
        // Counts from the opening bracket through the closing one, so "<size=40>" is 9 and "x<i>"
        // read at 1 is 3; text that is not a tag gives 0.
        size_t length;
        // Rows that leave this out expect a span without a colour of its own; their `color` is
        // then not compared.
        bool hasColor = false;
        Vec4 color{1.0f};
    } const cases[] = {
        {"<b>bold", 0, Kind::Other, 3},
        {"</b>", 0, Kind::Other, 4},
        {"<size=40>", 0, Kind::Other, 9},
        {"<sprite name=\"coin\">", 0, Kind::Other, 20},
        {"x<i>", 1, Kind::Other, 3},
        {"<color=#FF8000>", 0, Kind::ColorOpen, 15, true, {1, 128 / 255.0f, 0, 1}},
        {"<color=#00ff0080>", 0, Kind::ColorOpen, 17, true, {0, 1, 0, 128 / 255.0f}},
        {"<COLOR=#0000FF>", 0, Kind::ColorOpen, 15, true, {0, 0, 1, 1}},
        {"<color=\"#FF0000\">", 0, Kind::ColorOpen, 17, true, {1, 0, 0, 1}},
        // Well formed but not a colour: still a span (closed by its "/color"), of no colour.
        {"<color=red>", 0, Kind::ColorOpen, 11},
        {"<color=#FF80>", 0, Kind::ColorOpen, 13},
        {"<color=#GG0000>", 0, Kind::ColorOpen, 15},
        {"<color>", 0, Kind::ColorOpen, 7},
        {"</color>", 0, Kind::ColorClose, 8},
        // Not tags: drawn as text.
        {"<b", 0, Kind::None, 0},
        {"<b\n>", 0, Kind::None, 0},
        {"<>", 0, Kind::None, 0},
        {"< b>", 0, Kind::None, 0},
        {"<3 and 4>", 0, Kind::None, 0},
        {"</>", 0, Kind::None, 0},
        {"<a <b>", 0, Kind::None, 0},
        {"1 < 2", 2, Kind::None, 0},
        {"b>", 0, Kind::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RichTextTag tag = RichTextTag::At(c.text, c.at);
        EXPECT_EQ(tag.kind, c.kind);
        EXPECT_EQ(tag.length, c.length);
        if (c.kind == Kind::ColorOpen) {
            EXPECT_EQ(tag.hasColor, c.hasColor);
            if (c.hasColor) {
                for (int channel = 0; channel < 4; ++channel) {
                    // The hex pair 80 is 128, so the channel must be 128 / 255 = 0.50196; the
                    // tolerance allows float rounding but would not accept 0.5.
                    EXPECT_NEAR(tag.color[channel], c.color[channel], 1e-6f) << channel;
                }
            }
        }
    }
}

class UiDrawRichTextTest : public fixtures::UiDrawFixture {
protected:
    // Adds a new canvas on every call and leaves earlier ones in the scene, so destroy the old
    // canvas first or both labels are drawn. The returned label belongs to a node under that
    // canvas and must not be used once the canvas is destroyed.
    TextLabel& MakeLabel(std::string_view text, bool richText,
                         UiAlignment alignment = UiAlignment::MiddleCenter) {
        SceneNode& canvas = MakeCanvas("hud");
        auto& label =
            MakeRect(canvas, "label", {0, 150}, {270, 200}).Node().AddComponent<TextLabel>();
        label.SetText(text);
        label.SetFontSize(48.0f);
        label.SetRichText(richText);
        label.SetAlignment(alignment);
        return label;
    }

    // The brightest pixel of each glyph of a one-line text, glyphs told apart by empty columns.
    std::vector<Rgba> GlyphColours() const {
        std::vector<Rgba> glyphs;
        bool inGlyph = false;
        for (int x = 0; x < width; ++x) {
            Rgba brightest = BACKGROUND;
            for (int y = 0; y < height; ++y) {
                const Rgba p = Pixel(x, y);
                // The channel sum stands for brightness. Blended edge pixels are dimmer than the
                // solid inside of a stroke, so the maximum settles on the glyph's real colour.
                if (p.r + p.g + p.b > brightest.r + brightest.g + brightest.b) {
                    brightest = p;
                }
            }
            // A column without ink ends the current glyph. Glyphs whose columns touch would count
            // as one, so test texts need characters with a clear gap between them, like the "1"s
            // used below.
            if (brightest == BACKGROUND) {
                inGlyph = false;
                continue;
            }
            if (!inGlyph) {
                glyphs.push_back(brightest);
                inGlyph = true;
            }
            // Taken after the push_back above, which may move the vector's elements. Later columns
            // of the same glyph can only raise its entry to a brighter pixel.
            Rgba& glyph = glyphs.back();
            if (brightest.r + brightest.g + brightest.b > glyph.r + glyph.g + glyph.b) {
                glyph = brightest;
            }
        }
        return glyphs;
    }
};

// Draws each text twice, first plain with rich text off, then tagged with rich text on, and
// demands identical frames. A tag that took even one pixel of width would shift the centred or
// right-aligned text and fail.
TEST_F(UiDrawRichTextTest, TagsTakeNoRoomAndDrawNothing) {
    struct Case {
        const char* name;
        const char* rich;   // drawn with rich text on
        const char* plain;  // must look the same with rich text off
        UiAlignment alignment;
    } const cases[] = {
        {"tags around and inside", "<b>$1</b>2<size=40>3</size>", "$123",
         UiAlignment::MiddleCenter},
        {"right aligned", "<i>$12</i>3<u></u>", "$123", UiAlignment::MiddleRight},
        {"each line its own width", "<b>1</b>\n<size=9>22</size>", "1\n22",
         UiAlignment::MiddleCenter},
        {"no closing bracket on the line", "1<b\n>2", "1<b\n>2", UiAlignment::MiddleCenter},
        {"comparison signs", "1 < 2 > 0", "1 < 2 > 0", UiAlignment::MiddleCenter},
        {"a bracket that is not a tag before one", "<<b>7", "<7", UiAlignment::MiddleCenter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeLabel(c.plain, false, c.alignment);
        EXPECT_EQ(DrawFrame(), 1);
        // A copy, because the second DrawFrame reads its frame into `pixels` as well.
        const std::vector<uint8_t> expected = pixels;
        scene.DestroyImmediate(scene.Root(0));

        MakeLabel(c.rich, true, c.alignment);
        EXPECT_EQ(DrawFrame(), 1);
        EXPECT_TRUE(pixels == expected) << "drawn differently from \"" << c.plain << "\"";
        scene.DestroyImmediate(scene.Root(0));
    }

    // With every character inside a tag, the label is not even counted as drawn, unlike the cases
    // above, which count 1.
    MakeLabel("<b></b><size=40>", true);
    EXPECT_EQ(DrawFrame(), 0) << "only tags: nothing drawn";
    EXPECT_EQ(InkInside(0, 0, width, height).count, 0);
}

// Expected colours are blends over black. For the span with alpha 80 in a label of alpha 0.5,
// green is 128 / 255 * 0.5 * 255 = 64, while the text after the close tag keeps the label's white
// at half strength, 128.
TEST_F(UiDrawRichTextTest, ColourTagsColourTheirSpan) {
    constexpr Rgba RED{255, 0, 0, 255};
    constexpr Rgba BLUE{0, 0, 255, 255};
    constexpr Rgba WHITE{255, 255, 255, 255};
    struct Case {
        const char* text;
        Vec4 labelColor;
        // One entry for each visible character, left to right; tags get none.
        std::vector<Rgba> glyphs;
    } const cases[] = {
        {"<color=#FF0000>11</color>11", {1, 1, 1, 1}, {RED, RED, WHITE, WHITE}},
        {"<color=#FF0000>1<color=#0000FF>1</color>1</color>1",
         {1, 1, 1, 1},
         {RED, BLUE, RED, WHITE}},
        // The tag's colour replaces the label's; the alphas multiply.
        {"<color=#00FF0080>1</color>1", {1, 1, 1, 1}, {{0, 128, 0, 255}, WHITE}},
        {"<color=#00FF00>1</color>1", {1, 1, 0, 0.5f}, {{0, 128, 0, 255}, {128, 128, 0, 255}}},
        {"<color=#00FF0080>1</color>1", {1, 1, 1, 0.5f}, {{0, 64, 0, 255}, {128, 128, 128, 255}}},
        // An unreadable value keeps the colour around it, and its close tag closes only it.
        {"<color=#FF0000>1<color=bogus>1</color>1</color>1", {1, 1, 1, 1}, {RED, RED, RED, WHITE}},
        {"1</color>1", {0, 0, 1, 1}, {BLUE, BLUE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MakeLabel(c.text, true).SetColor(c.labelColor);
        DrawFrame();
        const std::vector<Rgba> glyphs = GlyphColours();
        // Must stop the test on a mismatch, because the loop below indexes both lists by the same
        // `i`.
        ASSERT_EQ(glyphs.size(), c.glyphs.size());
        for (size_t i = 0; i < glyphs.size(); ++i) {
            // Two steps of slack absorb rounding to 8 bits, such as 127.5 becoming 127 or 128.
            EXPECT_NEAR(glyphs[i].r, c.glyphs[i].r, 2) << "glyph " << i << ": " << glyphs[i];
            EXPECT_NEAR(glyphs[i].g, c.glyphs[i].g, 2) << "glyph " << i << ": " << glyphs[i];
            EXPECT_NEAR(glyphs[i].b, c.glyphs[i].b, 2) << "glyph " << i << ": " << glyphs[i];
        }
        scene.DestroyImmediate(scene.Root(0));
    }

    MakeLabel("<color=#FF000000>11</color>", true);
    EXPECT_EQ(DrawFrame(), 0) << "a fully transparent span draws nothing";
}

}  // namespace
