// TextureFile: size checks, reading and stb_image decoding (its implementation is compiled into
// libstb), and turning the rows upright for GL.
#include "engine/renderer/texture_file.h"

#include <GLES3/gl3.h>
#include <stb_image.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace engine {

void TextureFile::FreeDecoded::operator()(uint8_t* pixels) const {
    stbi_image_free(pixels);
}

int TextureFile::GlMaxSide() {
    GLint maxTexture = MAX_SIDE;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    return std::min(MAX_SIDE, static_cast<int>(maxTexture));
}

bool TextureFile::Read(const std::filesystem::path& file, int maxSide, std::string& why) {
    _width = _height = 0;
    _rgba.reset();
    const std::string fileName = file.string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        why = "there is no file " + fileName;
        return false;
    }
    const std::uintmax_t bytes = std::filesystem::file_size(file, error);
    if (error || bytes == 0 || bytes > MAX_FILE_BYTES) {
        why = fileName + (bytes == 0 ? " is empty" : " is too large (16 MB at most)");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        why = fileName + " cannot be read";
        return false;
    }
    const int length = static_cast<int>(data.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(data.data(), length, &width, &height, &channels) == 0) {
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
        stbi_load_from_memory(data.data(), length, &width, &height, &channels, 4));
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

unsigned TextureFile::MakeGlTexture(int width, int height, int channels, const uint8_t* pixels,
                                    bool repeat) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (channels == 1) {
        // Every channel reads the one value. WebGL 2 has no texture swizzles, so the value is
        // copied into all four channels instead.
        const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
        std::vector<uint8_t> rgba(count * 4);
        for (size_t i = 0; i < count; ++i) {
            std::fill_n(rgba.begin() + static_cast<std::ptrdiff_t>(i * 4), 4, pixels[i]);
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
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
