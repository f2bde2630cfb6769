// A font baked into one 8-bit coverage bitmap with stb_truetype: printable ASCII and Latin-1
// (U+00A0..U+00FF) at one pixel height, with the metrics needed to lay text out at any size by
// scaling. Built once when the UI renderer starts; the bitmap is uploaded to a texture and may
// then be released. CPU only: it needs no GL context.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/types.h"

namespace engine {

class FontAtlas {
public:
    // Glyphs are baked at this height (ascent minus descent, pixels) and scaled when drawn.
    static constexpr float BAKED_PIXEL_HEIGHT = 64.0f;
    // Codepoints below this are covered (those the font has); others draw as REPLACEMENT.
    static constexpr uint32_t GLYPH_COUNT = 256;
    static constexpr uint32_t REPLACEMENT = '?';

    // One glyph, in baked pixels relative to the pen on the baseline, y up.
    struct Glyph {
        Vec2 uvMin{0.0f};  // atlas texture coordinates of the quad's lower-left corner
        Vec2 uvMax{0.0f};  // ... and of its upper-right corner
        Vec2 quadMin{0.0f};
        Vec2 quadMax{0.0f};
        float advance = 0.0f;
        bool present = false;
        // True for glyphs with no ink (a space): nothing to draw, only the advance.
        bool empty = true;
    };

    // Font files larger than this are refused before anything is read.
    static constexpr size_t MAX_FILE_BYTES = size_t{16} << 20;

    // Reads and bakes a TrueType file. A missing, truncated, unreadable or too large file, or one
    // that is not a regular file, gives false and a message naming it; the atlas is then empty.
    bool Load(const std::filesystem::path& file, std::string& error);

    bool IsLoaded() const { return _loaded; }
    // The glyph for `codepoint`, or the replacement glyph when the atlas lacks it.
    const Glyph& GlyphFor(uint32_t codepoint) const;
    // Extra advance between two ASCII characters (baked pixels, usually negative); 0 otherwise.
    float Kerning(uint32_t left, uint32_t right) const;

    // Baked pixels above and below (negative) the baseline, and between lines.
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }
    float LineGap() const { return _lineGap; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Row-major coverage, first row at texture coordinate v = 0. Empty after ReleasePixels.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    void ReleasePixels() { std::vector<uint8_t>().swap(_pixels); }

private:
    static constexpr uint32_t KERN_FIRST = 32;
    static constexpr uint32_t KERN_COUNT = 95;  // ' ' .. '~'

    std::array<Glyph, GLYPH_COUNT> _glyphs{};
    std::vector<float> _kerning;  // KERN_COUNT x KERN_COUNT, [left * KERN_COUNT + right]
    std::vector<uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
    float _ascent = 0.0f;
    float _descent = 0.0f;
    float _lineGap = 0.0f;
    bool _loaded = false;
};

}  // namespace engine
