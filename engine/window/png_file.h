// Screenshots: RGBA pixels as read back from GL written to a PNG file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Writes `rgba` (width * height * 4 bytes, 8 bits per channel, bottom row first as glReadPixels
// gives them) to `path` as a PNG with the top row first. Creates that one file and nothing else
// (no folders). False with a reason naming the path when the size does not match the pixels or
// the file cannot be written.
bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace engine
