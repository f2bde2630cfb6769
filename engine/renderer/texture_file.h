// An image file read for a GL texture: a PNG (or another format stb_image reads) under a size
// limit, decoded to 8-bit RGBA with its first row at the bottom, as GL textures have it. Shared by
// the UI's sprites and the meshes' material textures so that both accept and refuse the same
// files with the same words.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class TextureFile {
public:
    // Files and images larger than these are refused before decoding: authored images are icons,
    // panels and surface patterns, and a bogus header must not make the decoder allocate
    // gigabytes.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 16u << 20;
    static constexpr int MAX_SIDE = 4096;

    TextureFile() = default;

    // Reads and decodes the file `relative` under `folder`, replacing what was held. It must be a
    // regular file really inside the folder (no symbolic link out of it; safe_file.h). Images
    // wider or taller than min(MAX_SIDE, maxSide) texels are refused. False with `why` naming the
    // file and what is wrong with it (then nothing is held).
    bool Read(const std::filesystem::path& folder, const std::string& relative, int maxSide,
              std::string& why);

    // The largest side the current GL context takes, capped at MAX_SIDE. Needs a context.
    static int GlMaxSide();

    // A mipmapped, linearly filtered GL texture of `pixels` (rows from the bottom): `channels` 4
    // is RGBA8, 1 is one byte per texel kept as R8, which samples as (value, 0, 0, 1): a shader
    // drawing it must read the red channel into all four (premultiplied white with that alpha).
    // `repeat` tiles it past its edges, otherwise edges are clamped. Needs a context; the caller
    // deletes the texture.
    static unsigned MakeGlTexture(int width, int height, int channels, const uint8_t* pixels,
                                  bool repeat);
    // This image as an RGBA texture (see MakeGlTexture).
    unsigned MakeGlTexture(bool repeat) const {
        return MakeGlTexture(_width, _height, 4, _rgba.get(), repeat);
    }

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Width() * Height() RGBA texels, bottom row first; null when nothing is held.
    const uint8_t* Rgba() const { return _rgba.get(); }
    // Multiplies each texel's colour by its alpha, for drawing that blends premultiplied colour:
    // filtering then never bleeds the colour of invisible texels into the visible ones.
    void PremultiplyAlpha();
    // Whether every texel's colour equals its alpha (white, premultiplied; also true before
    // premultiplying of an image that is all white or all clear): then the alpha alone keeps
    // the whole image, in a quarter of the memory (see MakeGlTexture's one channel).
    bool IsPremultipliedWhite() const;
    // Each texel's alpha, Width() * Height() bytes, bottom row first.
    std::vector<uint8_t> Alpha() const;

private:
    struct FreeDecoded {
        void operator()(uint8_t* pixels) const;
    };

    int _width = 0;
    int _height = 0;
    std::unique_ptr<uint8_t, FreeDecoded> _rgba;
};

}  // namespace engine
