// FontAtlas: reading a TrueType file, checking its table directory, and baking the glyphs.
#include "engine/renderer/font_atlas.h"

#include <stb_truetype.h>

#include "engine/core/safe_file.h"
#include "engine/core/text_escape.h"

namespace engine {
namespace {

// Space left around each glyph so that filtering (and the smaller mipmap levels used for small
// text) does not pull in a neighbour.
constexpr int GLYPH_PADDING = 4;
// Codepoints 127 to 159 fall in neither baked range; their table entries keep present = false, so
// GlyphFor answers them with the replacement.
constexpr uint32_t LATIN1_FIRST = 0xA0;

// Font files store numbers big-endian, so the bytes are assembled by hand and the host's own byte
// order does not matter. There is no bounds check here: the caller must make sure that at + 4 does
// not pass the end of the data.
uint32_t ReadU32(const std::vector<uint8_t>& data, size_t at) {
    return (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) |
           (uint32_t{data[at + 2]} << 8) | uint32_t{data[at + 3]};
}

// stb_truetype trusts its input; check at least that the file is a single sfnt font whose
// tables all lie inside the file, so that a truncated or foreign file is refused, not read past.
bool CheckTableDirectory(const std::vector<uint8_t>& data, std::string& why) {
    // The fixed header takes 12 bytes, and the table records follow it directly. The reads of the
    // tag and the table count below rely on this check.
    if (data.size() < 12) {
        why = "is too short to be a font";
        return false;
    }
    const uint32_t tag = ReadU32(data, 0);
    constexpr uint32_t TRUETYPE = 0x00010000u;
    constexpr uint32_t TRUE_TAG = 0x74727565u;  // "true"
    constexpr uint32_t OPENTYPE = 0x4F54544Fu;  // "OTTO"
    if (tag != TRUETYPE && tag != TRUE_TAG && tag != OPENTYPE) {
        why = "is not a TrueType or OpenType font (font collections are not supported)";
        return false;
    }
    // The count is a 16-bit number, so 12 + count * 16 cannot overflow. A font with 10 tables
    // needs at least 172 bytes.
    const size_t tableCount = (size_t{data[4]} << 8) | size_t{data[5]};
    if (tableCount == 0 || 12 + tableCount * 16 > data.size()) {
        why = "has a table directory that does not fit in the file";
        return false;
    }
    // Each record is 16 bytes: tag, checksum, offset and length, four bytes apiece, hence the + 8
    // and + 12.
    for (size_t i = 0; i < tableCount; ++i) {
        const size_t entry = 12 + i * 16;
        // Held in 64 bits so that the sum below cannot wrap. In 32 bits an offset of 0xFFFFFFF0
        // with a length of 0x20 would come out as 0x10 and pass the check.
        const uint64_t offset = ReadU32(data, entry + 8);
        const uint64_t length = ReadU32(data, entry + 12);
        if (offset + length > data.size()) {
            why = "is truncated (a table ends past the end of the file)";
            return false;
        }
    }
    return true;
}

}  // namespace

// Works on an atlas that was reset first, so every early return leaves it empty, even if it held a
// font before. The steps run from cheap checks to the costly bake, and the metrics and kerning are
// read while the file's bytes are still in memory.
bool FontAtlas::Load(const std::filesystem::path& file, std::string& error) {
    *this = FontAtlas();
    const std::string name = TextEscape::Printable(file.string());
    const SafeFile::Result read = SafeFile::Read(file, MAX_FILE_BYTES);
    if (!read.ok) {
        error = "font file " + name + ": " + read.error;
        return false;
    }
    // stbtt_fontinfo keeps a pointer into these bytes instead of copying them, so `data` has to
    // outlive every use of `info` below.
    const std::vector<uint8_t> data(read.text.begin(), read.text.end());
    std::string why;
    if (!CheckTableDirectory(data, why)) {
        error = "font file " + name + " " + why;
        return false;
    }
    stbtt_fontinfo info{};
    if (stbtt_InitFont(&info, data.data(), 0) == 0) {
        error = "font file " + name + " lacks tables a font needs (cmap, glyf/CFF, hmtx...)";
        return false;
    }
    // Index 0 is the font's missing-glyph entry, so a zero result means that the character is not
    // covered.
    if (stbtt_FindGlyphIndex(&info, 'A') == 0 || stbtt_FindGlyphIndex(&info, '0') == 0) {
        error = "font file " + name + " has no glyphs for Latin letters and digits";
        return false;
    }

    // The ranges are 95 characters from 32 to 126, and 256 - 160 = 96 characters from 160 to 255.
    constexpr int ASCII_COUNT = static_cast<int>(KERN_COUNT);
    constexpr int LATIN1_COUNT = static_cast<int>(GLYPH_COUNT - LATIN1_FIRST);
    std::array<stbtt_packedchar, ASCII_COUNT> ascii{};
    std::array<stbtt_packedchar, LATIN1_COUNT> latin1{};
    std::array<stbtt_pack_range, 2> ranges{};
    // A positive size means ascent minus descent in pixels, the same measure
    // stbtt_ScaleForPixelHeight takes below. Quads, line metrics and kerning therefore share one
    // scale.
    ranges[0].font_size = BAKED_PIXEL_HEIGHT;
    ranges[0].first_unicode_codepoint_in_range = static_cast<int>(KERN_FIRST);
    ranges[0].num_chars = ASCII_COUNT;
    ranges[0].chardata_for_range = ascii.data();
    ranges[1].font_size = BAKED_PIXEL_HEIGHT;
    ranges[1].first_unicode_codepoint_in_range = static_cast<int>(LATIN1_FIRST);
    ranges[1].num_chars = LATIN1_COUNT;
    ranges[1].chardata_for_range = latin1.data();

    // The smallest bitmap that holds every glyph (a wide font needs the larger ones).
    constexpr std::array<std::array<int, 2>, 4> SIZES{
        {{512, 512}, {1024, 512}, {1024, 1024}, {2048, 2048}}};
    bool packed = false;
    for (const auto& size : SIZES) {
        // The size is written straight to the members because the attempt that succeeds ends the
        // loop, leaving them equal to the bitmap the glyph coordinates refer to.
        _width = size[0];
        _height = size[1];
        _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), 0);
        stbtt_pack_context context{};
        // A stride of 0 means tightly packed rows. Failure here means the packer could not get its
        // working memory, so trying a larger bitmap would not help.
        if (stbtt_PackBegin(&context, _pixels.data(), _width, _height, 0, GLYPH_PADDING, nullptr) ==
            0) {
            break;
        }
        // Gives 0 when some glyph found no room. The next attempt then starts again with a
        // cleared, larger bitmap and overwrites both glyph arrays.
        packed = stbtt_PackFontRanges(&context, data.data(), 0, ranges.data(),
                                      static_cast<int>(ranges.size())) != 0;
        stbtt_PackEnd(&context);
        if (packed) {
            break;
        }
    }
    if (!packed) {
        *this = FontAtlas();
        error = "font file " + name + " could not be baked into a glyph atlas";
        return false;
    }

    // The font reports its metrics in its own design units; this factor turns them into baked
    // pixels.
    const float scale = stbtt_ScaleForPixelHeight(&info, BAKED_PIXEL_HEIGHT);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    _ascent = static_cast<float>(ascent) * scale;
    _descent = static_cast<float>(descent) * scale;
    _lineGap = static_cast<float>(lineGap) * scale;

    const float width = static_cast<float>(_width);
    const float height = static_cast<float>(_height);
    // Converts one packed glyph to the y-up Glyph form. With yoff = -40 and yoff2 = 5 the quad
    // spans y from -5 to 40. Bitmap rows run downwards, so the quad's lower edge takes the larger
    // row y1 as its v and the upper edge takes y0.
    auto store = [&](uint32_t codepoint, const stbtt_packedchar& baked) {
        Glyph& glyph = _glyphs[codepoint];
        // The font is asked directly, because the packer bakes the missing-glyph shape for a
        // codepoint the font lacks, and that looks like any other baked glyph.
        glyph.present = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint)) != 0;
        glyph.advance = baked.xadvance;
        glyph.empty = baked.x1 <= baked.x0 || baked.y1 <= baked.y0;
        // stb_truetype's offsets point down from the baseline; ours point up.
        glyph.quadMin = {baked.xoff, -baked.yoff2};
        glyph.quadMax = {baked.xoff2, -baked.yoff};
        glyph.uvMin = {static_cast<float>(baked.x0) / width, static_cast<float>(baked.y1) / height};
        glyph.uvMax = {static_cast<float>(baked.x1) / width, static_cast<float>(baked.y0) / height};
    };
    for (uint32_t i = 0; i < KERN_COUNT; ++i) {
        store(KERN_FIRST + i, ascii[i]);
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(LATIN1_COUNT); ++i) {
        store(LATIN1_FIRST + i, latin1[i]);
    }

    // All 95 * 95 = 9025 pairs are looked up now, since the font data is gone once Load returns.
    _kerning.assign(size_t{KERN_COUNT} * KERN_COUNT, 0.0f);
    for (uint32_t left = 0; left < KERN_COUNT; ++left) {
        for (uint32_t right = 0; right < KERN_COUNT; ++right) {
            const int kern = stbtt_GetCodepointKernAdvance(
                &info, static_cast<int>(KERN_FIRST + left), static_cast<int>(KERN_FIRST + right));
            _kerning[left * KERN_COUNT + right] = static_cast<float>(kern) * scale;
        }
    }
    // Set last, so IsLoaded is true only after every table has been filled.
    _loaded = true;
    return true;
}

// Returns a reference into the atlas's own table, so a later Load changes what it shows. On an
// atlas that is not loaded the replacement is a default Glyph: empty, with no advance.
const FontAtlas::Glyph& FontAtlas::GlyphFor(uint32_t codepoint) const {
    if (codepoint < GLYPH_COUNT && _glyphs[codepoint].present) {
        return _glyphs[codepoint];
    }
    return _glyphs[REPLACEMENT];
}

// The bounds are tested before the subtraction because unsigned values below KERN_FIRST would
// wrap. For 'A' (65) and 'V' (86) the index is 33 * 95 + 54 = 3189. The empty test covers an atlas
// without a font.
float FontAtlas::Kerning(uint32_t left, uint32_t right) const {
    if (_kerning.empty() || left < KERN_FIRST || right < KERN_FIRST ||
        left >= KERN_FIRST + KERN_COUNT || right >= KERN_FIRST + KERN_COUNT) {
        return 0.0f;
    }
    return _kerning[(left - KERN_FIRST) * KERN_COUNT + (right - KERN_FIRST)];
}

}  // namespace engine
