// PNG writing through stb_image_write (its implementation is compiled into libstb).
#include "engine/window/png_file.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<uint8_t>& rgba, std::string& error) {
    const std::string name = "'" + path.string() + "'";
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "cannot write " + name + ": " + std::to_string(rgba.size()) +
                " bytes of pixels do not make a " + std::to_string(width) + "x" +
                std::to_string(height) + " RGBA image";
        return false;
    }
    // GL's first row is the bottom one; PNG's is the top one.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(rgba.size());
    for (int row = 0; row < height; ++row) {
        std::memcpy(flipped.data() + static_cast<size_t>(row) * rowBytes,
                    rgba.data() + static_cast<size_t>(height - 1 - row) * rowBytes, rowBytes);
    }
    // Encode in memory first so that a failure to write names its cause (stb only says "no").
    std::vector<uint8_t> png;
    if (stbi_write_png_to_func(AppendBytes, &png, width, height, 4, flipped.data(),
                               static_cast<int>(rowBytes)) == 0) {
        error = "cannot write " + name + ": the PNG encoder failed";
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot write " + name + ": " + std::strerror(errno);
        return false;
    }
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    file.close();
    if (!file) {
        error = "cannot write " + name + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine
