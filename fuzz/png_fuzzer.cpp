// Image files for sprites and material textures: each input is written as a file and read through
// TextureFile, as the sprite and texture loaders read theirs (no GL context: only reading and
// decoding). An image that reads must hold width x height texels.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/renderer/texture_file.h"
#include "fuzz/fuzz_support.h"

namespace {

// stb_image grows its buffer to the length a PNG image data chunk claims (gigabytes, for a file of
// a hundred bytes) before it finds the bytes missing; TextureFile now refuses such files before
// decoding them (tests/engine/renderer/fixtures/overlong_chunk.png). Set this to true to skip
// them again while hunting something else.
constexpr bool SKIP_OVERLONG_CHUNKS = false;

// Whether `data` is a PNG file with an image data chunk longer than the bytes after its header.
bool HasOverlongChunk(const uint8_t* data, size_t size) {
    static constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || !std::equal(SIGNATURE, SIGNATURE + 8, data)) {
        return false;
    }
    size_t at = 8;
    while (size - at >= 8) {
        const uint32_t length = (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) |
                                (uint32_t{data[at + 2]} << 8) | uint32_t{data[at + 3]};
        if (length > size - at - 8) {
            return std::equal(data + at + 4, data + at + 8, "IDAT");
        }
        at += 8 + size_t{length};
        // The CRC after the data.
        at = size - at >= 4 ? at + 4 : size;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (SKIP_OVERLONG_CHUNKS && HasOverlongChunk(data, size)) {
        return 0;
    }
    static const std::filesystem::path file = [] {
        fuzz::QuietLog();
        return fuzz::ScratchFolder::Path() / "assets" / "sprites" / "fuzz.png";
    }();
    fuzz::WriteFile(file, data, size);
    engine::TextureFile image;
    std::string why;
    if (!image.Read(std::filesystem::path(file).parent_path(),
                    std::filesystem::path(file).filename().string(), engine::TextureFile::MAX_SIDE,
                    why)) {
        fuzz::Report(why);
        if (why.empty() || image.Rgba() != nullptr) {
            fuzz::Fail("a refused image left " +
                       std::string(image.Rgba() ? "texels" : "no reason"));
        }
        return 0;
    }
    if (image.Width() <= 0 || image.Height() <= 0 ||
        image.Width() > engine::TextureFile::MAX_SIDE ||
        image.Height() > engine::TextureFile::MAX_SIDE || image.Rgba() == nullptr) {
        fuzz::Fail("an image read as " + std::to_string(image.Width()) + " x " +
                   std::to_string(image.Height()));
    }
    // Touches every texel, so that a buffer shorter than width x height shows.
    image.PremultiplyAlpha();
    return 0;
}
