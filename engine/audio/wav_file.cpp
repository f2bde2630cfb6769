/*
 * Converts between WAV bytes and 16-bit mono samples. Read loads a file and passes its bytes to
 * Decode, which walks the chunks, has CheckFormat judge the format chunk and copies the first data
 * chunk after it. Encode writes the same layout the other way, with the smallest header Decode
 * accepts. The byte helpers do no bounds checks, so each caller checks the length first.
 */
#include "engine/audio/wav_file.h"

#include "engine/core/safe_file.h"

namespace engine {
namespace {

constexpr uint16_t PCM_FORMAT = 1;
// The extensible header some tools write (OpenAL Soft's wave writer, say): the real format is the
// first two bytes of its sub-format, 24 bytes into the chunk.
constexpr uint16_t EXTENSIBLE_FORMAT = 0xfffe;
constexpr size_t EXTENSIBLE_FMT_BYTES = 40;
constexpr size_t SUB_FORMAT_AT = 24;
constexpr size_t RIFF_HEADER_BYTES = 12;
constexpr size_t CHUNK_HEADER_BYTES = 8;
constexpr size_t FMT_BYTES = 16;

// Little-endian, as WAV files are, whatever the machine's own order: the bytes 0x44 0xac give
// 0xac44, which is 44100.
uint16_t ReadU16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
    // Each byte is widened before its shift; a plain byte would become a signed int, and 0x80 or
    // more shifted by 24 would not fit it.
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Needs four readable bytes at `at` and a tag of at least four characters, so "fmt " carries its
// trailing space.
bool HasTag(std::span<const uint8_t> bytes, size_t at, const char* tag) {
    for (size_t i = 0; i < 4; ++i) {
        if (bytes[at + i] != static_cast<uint8_t>(tag[i])) {
            return false;
        }
    }
    return true;
}

void PutU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xff));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, value & 0xffff);
    PutU16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (size_t i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

// Checks the "fmt " chunk's body: plain PCM, one channel, 16 bits.
bool CheckFormat(std::span<const uint8_t> body, int& sampleRate, std::string& error) {
    if (body.size() < FMT_BYTES) {
        error = "its format chunk is too short";
        return false;
    }
    uint16_t format = ReadU16(body, 0);
    // An extensible chunk shorter than 40 bytes keeps the format 0xfffe and is refused below as
    // format 65534.
    if (format == EXTENSIBLE_FORMAT && body.size() >= EXTENSIBLE_FMT_BYTES) {
        format = ReadU16(body, SUB_FORMAT_AT);
    }
    const uint16_t channels = ReadU16(body, 2);
    const uint32_t rate = ReadU32(body, 4);
    const uint16_t bits = ReadU16(body, 14);
    if (format != PCM_FORMAT) {
        error = "it is not uncompressed PCM (format " + std::to_string(format) + ")";
        return false;
    }
    if (channels != 1 || bits != 16) {
        error = "it has " + std::to_string(channels) + " channel(s) of " + std::to_string(bits) +
                " bits; sounds must be 16-bit mono";
        return false;
    }
    // The lower bound also rules out a rate of 0, and the upper one keeps the cast to int in
    // range.
    if (rate < 1000 || rate > 192000) {
        error = "its sample rate " + std::to_string(rate) + " Hz is outside 1000..192000";
        return false;
    }
    sampleRate = static_cast<int>(rate);
    return true;
}

}  // namespace

// On failure `out` may already hold the sample rate, so its contents count only when this returns
// true.
bool WavFile::Decode(std::span<const uint8_t> bytes, WavData& out, std::string& error) {
    if (bytes.size() < RIFF_HEADER_BYTES || !HasTag(bytes, 0, "RIFF") ||
        !HasTag(bytes, 8, "WAVE")) {
        error = "it is not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    size_t at = RIFF_HEADER_BYTES;
    // Unknown chunks are stepped over. Fewer than eight bytes left at the end cannot hold a chunk
    // header and are ignored.
    while (at + CHUNK_HEADER_BYTES <= bytes.size()) {
        const uint32_t size = ReadU32(bytes, at + 4);
        const size_t body = at + CHUNK_HEADER_BYTES;
        // The loop condition guarantees that body is not past the end, so the subtraction cannot
        // wrap, whereas body + size could where size_t has 32 bits.
        if (size > bytes.size() - body) {
            error = "a chunk runs past the end of the file (truncated?)";
            return false;
        }
        const std::span<const uint8_t> chunk = bytes.subspan(body, size);
        if (HasTag(bytes, at, "fmt ")) {
            if (!CheckFormat(chunk, out.sampleRate, error)) {
                return false;
            }
            haveFormat = true;
        } else if (HasTag(bytes, at, "data")) {
            if (!haveFormat) {
                error = "its samples come before their format";
                return false;
            }
            // An odd last byte is dropped: 5 bytes give 2 samples. An empty data chunk decodes to
            // no samples and still succeeds.
            out.samples.resize(size / 2);
            for (size_t i = 0; i < out.samples.size(); ++i) {
                out.samples[i] = static_cast<int16_t>(ReadU16(chunk, 2 * i));
            }
            return true;
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1u);
    }
    error = haveFormat ? "it has no samples (no data chunk)" : "it has no format chunk";
    return false;
}

bool WavFile::Read(const std::filesystem::path& path, WavData& out, std::string& error) {
    const SafeFile::Result file = SafeFile::Read(path, MAX_FILE_BYTES);
    if (!file.ok) {
        // Decode's messages do not know the file, so the path is put in front here, for read and
        // decode errors alike.
        error = path.string() + ": " + file.error;
        return false;
    }
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.text.data()),
                                         file.text.size());
    if (!Decode(bytes, out, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

std::vector<uint8_t> WavFile::Encode(std::span<const int16_t> samples, int sampleRate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
    // data header make 36. With the 8 bytes before them the header is 44, as reserved above.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, FMT_BYTES);
    PutU16(out, PCM_FORMAT);
    PutU16(out, 1);
    PutU32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame, then bits per sample: one channel of two bytes, so
    // 44100 Hz gives 88200.
    PutU32(out, static_cast<uint32_t>(sampleRate) * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    // Two bytes per sample keep the data chunk even, so no pad byte is needed. The cast keeps the
    // bit pattern: -1 is written as 0xff 0xff.
    for (const int16_t sample : samples) {
        PutU16(out, static_cast<uint16_t>(sample));
    }
    return out;
}

}  // namespace engine
