// TextureFile: size checks, reading and stb_image decoding (its implementation is compiled into
// libstb), and turning the rows upright for GL.
#include "engine/renderer/texture_file.h"

#include <GLES3/gl3.h>
#include <stb_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/safe_file.h"
#include "engine/core/text_escape.h"

namespace engine {
namespace {

// For a PNG file, what is wrong with the first chunk that claims more bytes than the file has
// left after its header, or "" (also for any other kind of image). The decoder grows its buffer
// to the length an image data chunk claims before it finds the bytes missing: gigabytes for a
// file of a hundred bytes, so such a file is refused before it is decoded. A file cut short in a
// chunk's header or its CRC is left to the decoder, which reserves nothing for it.
// Sprites and textures are PNG files; anything else is refused before the decoder sees it, which
// also keeps the decoder's other formats (with their own faults) out of reach of a modded file.
bool HasPngSignature(std::string_view bytes) {
    constexpr std::string_view SIGNATURE("\x89PNG\r\n\x1a\n", 8);
    return bytes.substr(0, SIGNATURE.size()) == SIGNATURE;
}

std::string OverlongPngChunk(std::string_view bytes) {
    constexpr std::string_view SIGNATURE("\x89PNG\r\n\x1a\n", 8);
    constexpr size_t HEADER_BYTES = 8;  // length and type
    constexpr size_t CRC_BYTES = 4;
    if (bytes.substr(0, SIGNATURE.size()) != SIGNATURE) {
        return {};
    }
    size_t at = SIGNATURE.size();
    while (bytes.size() - at >= HEADER_BYTES) {
        const auto byte = [&](size_t i) {
            return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i]));
        };
        const uint32_t length = (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
        const std::string_view type = bytes.substr(at + 4, 4);
        const size_t left = bytes.size() - at - HEADER_BYTES;
        if (length > left) {
            return "is damaged: its PNG chunk '" + TextEscape::Printable(type) + "' at byte " +
                   std::to_string(at + 1) + " claims " + std::to_string(length) +
                   " bytes, but the file has only " + std::to_string(left) + " left";
        }
        if (type == "IEND") {
            break;
        }
        at += HEADER_BYTES + length;
        at += std::min(CRC_BYTES, bytes.size() - at);
    }
    return {};
}

}  // namespace

void TextureFile::FreeDecoded::operator()(uint8_t* pixels) const {
    stbi_image_free(pixels);
}

int TextureFile::GlMaxSide() {
    GLint maxTexture = MAX_SIDE;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    return std::min(MAX_SIDE, static_cast<int>(maxTexture));
}

bool TextureFile::Read(const std::filesystem::path& folder, const std::string& relative,
                       int maxSide, std::string& why) {
    _width = _height = 0;
    _rgba.reset();
    const std::string fileName = TextEscape::Printable((folder / relative).string());
    const SafeFile::Result file = SafeFile::ReadInside(folder, relative, MAX_FILE_BYTES);
    if (!file.ok) {
        why = fileName + ": " + file.error;
        return false;
    }
    if (file.text.empty()) {
        why = fileName + " is empty";
        return false;
    }
    if (!HasPngSignature(file.text)) {
        why = fileName + " is not a PNG file";
        return false;
    }
    if (const std::string damage = OverlongPngChunk(file.text); !damage.empty()) {
        why = fileName + " " + damage;
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(file.text.data());
    const int length = static_cast<int>(file.text.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
        why = fileName + " is not a readable image (" + stbi_failure_reason() + ")";
        return false;
    }
    const int side = std::min(MAX_SIDE, maxSide);
    if (width <= 0 || height <= 0 || width > side || height > side) {
        why = fileName + " is " + std::to_string(width) + " x " + std::to_string(height) +
              " pixels; images are at most " + std::to_string(side) + " on a side";
        return false;
    }
    std::unique_ptr<uint8_t, FreeDecoded> pixels(
        stbi_load_from_memory(data, length, &width, &height, &channels, 4));
    if (pixels == nullptr) {
        why = fileName + " cannot be decoded (" + stbi_failure_reason() + ")";
        return false;
    }
    // Image files store rows top down; textures here have their first row at the bottom.
    uint8_t* rows = pixels.get();
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(rows + static_cast<size_t>(y) * rowBytes,
                         rows + static_cast<size_t>(y + 1) * rowBytes,
                         rows + static_cast<size_t>(height - 1 - y) * rowBytes);
    }
    _width = width;
    _height = height;
    _rgba = std::move(pixels);
    return true;
}

void TextureFile::PremultiplyAlpha() {
    uint8_t* texel = _rgba.get();
    const size_t count = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    for (size_t i = 0; i < count; ++i, texel += 4) {
        const unsigned alpha = texel[3];
        for (int channel = 0; channel < 3; ++channel) {
            texel[channel] = static_cast<uint8_t>((texel[channel] * alpha + 127) / 255);
        }
    }
}

bool TextureFile::IsPremultipliedWhite() const {
    const uint8_t* texel = _rgba.get();
    const size_t count = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    for (size_t i = 0; i < count; ++i, texel += 4) {
        if (texel[0] != texel[3] || texel[1] != texel[3] || texel[2] != texel[3]) {
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> TextureFile::Alpha() const {
    const size_t count = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    std::vector<uint8_t> alpha(count);
    for (size_t i = 0; i < count; ++i) {
        alpha[i] = _rgba.get()[i * 4 + 3];
    }
    return alpha;
}

unsigned TextureFile::MakeGlTexture(int width, int height, int channels, const uint8_t* pixels,
                                    bool repeat) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (channels == 1) {
        // One byte per texel, a quarter of RGBA's memory (with the mipmaps, in the driver too).
        // It samples as (value, 0, 0, 1): WebGL 2 has no texture swizzles, so whoever draws it
        // spreads the red channel into all four.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels);
    }
    // Mipmaps keep images smooth when drawn smaller than their texels.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

}  // namespace engine
