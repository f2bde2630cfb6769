// The engine's sound: the assets' sounds decoded when the engine is made, the frame loop mixing
// each frame's real time, and the sound held while the application is in the background.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/audio/silent_backend.h"
#include "engine/audio/wav_file.h"
#include "engine/input/screen.h"
#include "engine/runtime/engine.h"
#include "tests/fixtures/engine_fixture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

// An assets folder holding one sound, "hum": a second of a steady level.
class AudioAssets {
public:
    AudioAssets() {
        std::filesystem::create_directory(_folder.Path() / "sounds");
        const std::vector<uint8_t> bytes =
            engine::WavFile::Encode(std::vector<int16_t>(22050, 8192), 22050);
        std::ofstream(_folder.Path() / "sounds" / "hum.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    const std::filesystem::path& Path() const { return _folder.Path(); }

private:
    fixtures::TempFolder _folder;
};

class EngineAudioTest : public ::testing::Test {
protected:
    engine::SilentBackend& Silent() {
        return dynamic_cast<engine::SilentBackend&>(world.engine.Audio().Backend());
    }

    AudioAssets assets;
    fixtures::EngineFixture world{assets.Path()};
};

TEST_F(EngineAudioTest, DecodesTheAssetsSoundsAndMixesEachFrame) {
    engine::AudioSystem& audio = world.engine.Audio();
    EXPECT_EQ(engine::AudioSystem::Current(), &audio);
    ASSERT_NE(audio.Sounds().Find("hum"), nullptr);
    audio.Play("hum");
    world.Step(30);
    EXPECT_EQ(audio.Plays("hum"), 1u);
    EXPECT_EQ(Silent().FramesMixed(), 22050u);
    EXPECT_NEAR(Silent().Loudest(), 0.25f, 1e-3f);
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 1);
    world.Step(31);
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 0);
}

TEST_F(EngineAudioTest, HoldsTheSoundWhileTheApplicationIsPaused) {
    engine::AudioSystem& audio = world.engine.Audio();
    audio.Play("hum");
    world.Step(1);
    const uint64_t mixed = Silent().FramesMixed();
    engine::Screen::NotifyPause(true);
    EXPECT_TRUE(audio.IsPaused());
    world.Step(120);
    EXPECT_EQ(Silent().FramesMixed(), mixed);
    engine::Screen::NotifyPause(false);
    EXPECT_FALSE(audio.IsPaused());
    world.Step(1);
    EXPECT_GT(Silent().FramesMixed(), mixed);
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 1);
}

}  // namespace
