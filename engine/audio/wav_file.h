// The sound files the game ships: RIFF WAVE, uncompressed 16-bit PCM, one channel (in the plain or
// the extensible header). Anything else
// (stereo, 8 or 24 bits, compressed, a truncated or foreign file) is refused with a reason, so that
// a bad file is caught when the sounds load rather than heard as noise.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct WavData {
    int sampleRate = 0;
    std::vector<int16_t> samples;
};

class WavFile {
public:
    // The largest sound file read: minutes of sound, far beyond any short game sound.
    static constexpr size_t MAX_FILE_BYTES = 8u * 1024u * 1024u;

    WavFile() = delete;

    // Decodes a whole file held in memory; false with `error` saying what is wrong.
    static bool Decode(std::span<const uint8_t> bytes, WavData& out, std::string& error);
    // Reads (a regular file only, at most MAX_FILE_BYTES; engine/core/safe_file.h) and decodes
    // `path`; the error names the file.
    static bool Read(const std::filesystem::path& path, WavData& out, std::string& error);
    // The file for `samples` at `sampleRate`: what Decode accepts (tests and tools write these).
    static std::vector<uint8_t> Encode(std::span<const int16_t> samples, int sampleRate);
};

}  // namespace engine
