// The sound bank: a folder's WAV files by name, bad files skipped with a warning, and sounds made
// in code alongside them.
#include "engine/audio/sound_bank.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/wav_file.h"
#include "tests/engine/platform/log_capture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using engine::SoundBank;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Writes the bytes unchanged; binary mode keeps the platform from translating line ends inside
// samples. The parent folder must already exist, as the stream creates none. It closes on return,
// so the whole file is on disk before a bank looks for it.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

TEST(SoundBankTest, LoadsTheWavFilesOfAFolderByName) {
    fixtures::TempFolder folder;
    WriteFile(folder.Path() / "tap.wav",
              engine::WavFile::Encode(std::vector<int16_t>(100, 7), 22050));
    WriteFile(folder.Path() / "coin.wav",
              engine::WavFile::Encode(std::vector<int16_t>(50, 9), 11025));
    // Only the first four bytes of a RIFF header, so decoding fails. This is the single failure in
    // the report and the single warning in the log.
    WriteFile(folder.Path() / "broken.wav", {'R', 'I', 'F', 'F'});
    std::ofstream(folder.Path() / "notes.txt") << "not a sound";
    std::filesystem::create_directory(folder.Path() / "more");
    WriteFile(folder.Path() / "more" / "deep.wav",
              engine::WavFile::Encode(std::vector<int16_t>(5, 1), 8000));

    const platform_test::LogCapture log;
    SoundBank bank;
    const engine::SoundLoadReport report = bank.LoadFolder(folder.Path());
    EXPECT_EQ(report.loaded, 2);
    EXPECT_EQ(report.failed, 1);
    // In name order, not the order written: tap.wav was written first. The text file and the WAV
    // in the subfolder appear neither here nor in the two counts.
    EXPECT_THAT(bank.Names(), ElementsAre("coin", "tap"));
    ASSERT_NE(bank.Find("coin"), nullptr);
    EXPECT_EQ(bank.Find("coin")->SampleRate(), 11025);
    EXPECT_EQ(bank.Find("tap")->FrameCount(), 100u);
    // Two bytes a sample: (100 + 50) * 2 = 300.
    EXPECT_EQ(bank.Bytes(), 300u);
    EXPECT_EQ(bank.Find("broken"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].text, HasSubstr("broken.wav"));
}

TEST(SoundBankTest, AMissingFolderIsNoFault) {
    const platform_test::LogCapture log;
    SoundBank bank;
    EXPECT_EQ(bank.LoadFolder("/no/such/folder").loaded, 0);
    EXPECT_EQ(bank.Count(), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SoundBankTest, SoundsMadeInCodeNeedANewNameAndSamples) {
    const platform_test::LogCapture log;
    SoundBank bank;
    EXPECT_TRUE(bank.Add("beep", 8000, {1, 2, 3}));
    const engine::SoundClip* beep = bank.Find("beep");
    // A taken name is refused even with other samples, and the first clip stays as it was: the
    // length checked at the end is still three samples.
    EXPECT_FALSE(bank.Add("beep", 8000, {4}));
    EXPECT_FALSE(bank.Add("", 8000, {4}));
    EXPECT_FALSE(bank.Add("empty", 8000, {}));
    EXPECT_FALSE(bank.Add("rateless", 0, {4}));
    // One line for each of the four refusals; the accepted sound logs nothing.
    EXPECT_EQ(log.Lines().size(), 4u);
    // A clip stays where it is while others are added: the mixer may be reading it.
    for (int i = 0; i < 100; ++i) {
        bank.Add("more" + std::to_string(i), 8000, {1});
    }
    EXPECT_EQ(bank.Find("beep"), beep);
    EXPECT_DOUBLE_EQ(beep->Seconds(), 3.0 / 8000.0);
}

}  // namespace
