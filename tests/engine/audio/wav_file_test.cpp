// Sound files: 16-bit mono PCM decodes sample for sample, other chunks are stepped over, and
// anything the mixer cannot play is refused with a reason.
#include "engine/audio/wav_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fixtures/temp_folder.h"

namespace {

using engine::WavData;
using engine::WavFile;
using ::testing::HasSubstr;

const std::vector<int16_t> SAMPLES{0, 1, -1, 32767, -32768, 1234, -4321};

// Bytes 20..35 of an encoded file are its format chunk's body.
void SetU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value & 0xff);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

TEST(WavFileTest, DecodesWhatItEncodes) {
    const std::vector<uint8_t> bytes = WavFile::Encode(SAMPLES, 22050);
    WavData data;
    std::string error;
    ASSERT_TRUE(WavFile::Decode(bytes, data, error)) << error;
    EXPECT_EQ(data.sampleRate, 22050);
    EXPECT_EQ(data.samples, SAMPLES);
}

TEST(WavFileTest, StepsOverOtherChunks) {
    std::vector<uint8_t> bytes = WavFile::Encode(SAMPLES, 16000);
    // A LIST chunk of odd length (padded to even) between the format and the samples, as
    // editors write them.
    const std::vector<uint8_t> list{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    WavData data;
    std::string error;
    ASSERT_TRUE(WavFile::Decode(bytes, data, error)) << error;
    EXPECT_EQ(data.sampleRate, 16000);
    EXPECT_EQ(data.samples, SAMPLES);
}

// The extensible header names the format in a sub-format field; it is PCM when that says so.
std::vector<uint8_t> Extensible(uint16_t subFormat) {
    const std::vector<uint8_t> plain = WavFile::Encode(SAMPLES, 44100);
    std::vector<uint8_t> bytes(plain.begin(), plain.begin() + 36);
    bytes[16] = 40;
    SetU16(bytes, 20, 0xfffe);
    const std::vector<uint8_t> extension{22, 0, 16, 0, 4, 0, 0, 0};
    bytes.insert(bytes.end(), extension.begin(), extension.end());
    bytes.push_back(static_cast<uint8_t>(subFormat & 0xff));
    bytes.push_back(static_cast<uint8_t>(subFormat >> 8));
    bytes.resize(bytes.size() + 14, 0);
    bytes.insert(bytes.end(), plain.begin() + 36, plain.end());
    return bytes;
}

TEST(WavFileTest, ReadsTheExtensibleHeader) {
    WavData data;
    std::string error;
    ASSERT_TRUE(WavFile::Decode(Extensible(1), data, error)) << error;
    EXPECT_EQ(data.sampleRate, 44100);
    EXPECT_EQ(data.samples, SAMPLES);
    // Floating-point samples in the same header are not for the mixer.
    EXPECT_FALSE(WavFile::Decode(Extensible(3), data, error));
    EXPECT_THAT(error, HasSubstr("format 3"));
}

TEST(WavFileTest, RefusesWhatTheMixerCannotPlay) {
    const std::vector<uint8_t> good = WavFile::Encode(SAMPLES, 22050);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    auto changed = [&good](size_t at, uint16_t value) {
        std::vector<uint8_t> bytes = good;
        SetU16(bytes, at, value);
        return bytes;
    };
    std::vector<uint8_t> truncated(good.begin(), good.end() - 4);
    std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
    std::vector<uint8_t> noFormat = good;
    noFormat[12] = 'j';
    const Case cases[] = {
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a RIFF WAVE"},
        {"compressed", changed(20, 3), "not uncompressed PCM"},
        {"stereo", changed(22, 2), "16-bit mono"},
        {"8-bit", changed(34, 8), "16-bit mono"},
        {"no rate", changed(24, 0), "sample rate"},
        {"truncated", truncated, "truncated"},
        {"no samples", noData, "no data chunk"},
        {"no format", noFormat, "before their format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavData data;
        std::string error;
        EXPECT_FALSE(WavFile::Decode(c.bytes, data, error));
        EXPECT_THAT(error, HasSubstr(c.reason));
    }
}

TEST(WavFileTest, ReadNamesTheFile) {
    fixtures::TempFolder folder;
    const std::filesystem::path path = folder.Path() / "bad.wav";
    std::ofstream(path) << "not a sound";
    WavData data;
    std::string error;
    EXPECT_FALSE(WavFile::Read(path, data, error));
    EXPECT_THAT(error, HasSubstr("bad.wav"));
    EXPECT_FALSE(WavFile::Read(folder.Path() / "missing.wav", data, error));
    EXPECT_THAT(error, HasSubstr("missing.wav"));
    // Only a regular file is read: a folder that looks like a sound is not opened.
    std::filesystem::create_directory(folder.Path() / "folder.wav");
    EXPECT_FALSE(WavFile::Read(folder.Path() / "folder.wav", data, error));
    EXPECT_THAT(error, HasSubstr("folder.wav"));
}

}  // namespace
