// The audio system on the silent backend: sounds played by name are mixed and counted, muting
// silences without stopping, pausing holds everything, the frame's real time is mixed, and
// backends take over (or fail to) cleanly.
#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/silent_backend.h"

namespace {

using engine::AudioSystem;
using engine::SilentBackend;

constexpr float FRAME = 1.0f / 60.0f;

// Records what the audio system asks of it; fails to start when told to.
class FakeBackend : public engine::AudioBackend {
public:
    struct Calls {
        int starts = 0;
        int stops = 0;
        std::vector<bool> pauses;
        float updated = 0.0f;
    };

    FakeBackend(Calls& calls, bool fails) : _calls(calls), _fails(fails) {}
    const char* Name() const override { return "fake"; }
    bool Start(engine::Mixer&, std::string& error) override {
        if (_fails) {
            error = "no such device";
            return false;
        }
        ++_calls.starts;
        return true;
    }
    void Stop() override { ++_calls.stops; }
    void SetPaused(bool paused) override { _calls.pauses.push_back(paused); }
    void Update(float seconds) override { _calls.updated += seconds; }
    float LatencySeconds() const override { return 0.0f; }

private:
    Calls& _calls;
    bool _fails;
};

class AudioSystemTest : public ::testing::Test {
protected:
    AudioSystemTest() {
        // A tone of a second at 0.5, and a short blip.
        audio.Sounds().Add("tone", 22050, std::vector<int16_t>(22050, 16384));
        audio.Sounds().Add("blip", 22050, std::vector<int16_t>(220, 8192));
    }

    SilentBackend& Silent() { return dynamic_cast<SilentBackend&>(audio.Backend()); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            audio.Update(FRAME);
        }
    }

    AudioSystem audio;
};

TEST_F(AudioSystemTest, PlaysSoundsByNameThroughTheSilentBackend) {
    EXPECT_STREQ(audio.Backend().Name(), "silent");
    EXPECT_TRUE(audio.Play("blip"));
    EXPECT_TRUE(audio.Play("blip", 0.5f, 1.5f));
    EXPECT_FALSE(audio.Play("no such sound"));
    Frames(1);
    EXPECT_EQ(audio.Plays("blip"), 2u);
    EXPECT_EQ(audio.Plays("tone"), 0u);
    EXPECT_EQ(audio.Plays("no such sound"), 0u);
    EXPECT_GT(Silent().Loudest(), 0.2f);
    // Both blips are over within a frame.
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 0);
}

TEST_F(AudioSystemTest, UpdateMixesTheFramesRealTime) {
    Frames(60);
    // Fractions of a sample carry over, so a second of frames is a second of samples.
    EXPECT_EQ(Silent().FramesMixed(), 44100u);
    const engine::VoiceHandle tone = audio.Play("tone");
    Frames(30);
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 1);
    Frames(31);
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 0);
    audio.Stop(tone);
}

TEST_F(AudioSystemTest, MutingSilencesWithoutStopping) {
    const engine::VoiceHandle loop = audio.Loop("tone", 0.5f);
    Frames(2);
    EXPECT_NEAR(Silent().Loudest(), 0.25f, 1e-3f);

    audio.SetMuted(true);
    Frames(2);
    Silent().ResetLoudest();
    audio.Play("blip");
    Frames(2);
    EXPECT_EQ(Silent().Loudest(), 0.0f);
    EXPECT_EQ(audio.Plays("blip"), 1u);
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 1);

    // The loop is still there when the sound comes back, at the master volume.
    audio.SetMasterVolume(0.5f);
    audio.SetMuted(false);
    Frames(2);
    EXPECT_NEAR(Silent().Loudest(), 0.125f, 1e-3f);
    EXPECT_TRUE(audio.IsMuted() == false && audio.MasterVolume() == 0.5f);
    audio.Stop(loop, 0.0f);
    Frames(1);
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 0);
}

TEST_F(AudioSystemTest, PausingHoldsTheSound) {
    audio.Play("tone");
    Frames(1);
    const uint64_t before = Silent().FramesMixed();
    audio.SetPaused(true);
    Frames(120);
    EXPECT_EQ(Silent().FramesMixed(), before);
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 1);
    audio.SetPaused(false);
    // The tone goes on where it was: most of its second is still to come.
    Frames(55);
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 1);
    Frames(10);
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 0);
}

TEST_F(AudioSystemTest, HandlesFromAnotherSystemNameNothing) {
    engine::VoiceHandle old;
    {
        AudioSystem other;
        other.Sounds().Add("tone", 22050, std::vector<int16_t>(100, 1));
        old = other.Loop("tone");
    }
    const engine::VoiceHandle mine = audio.Loop("tone");
    EXPECT_NE(old, mine);
    audio.Stop(old, 0.0f);
    Frames(1);
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 1);
    audio.Stop(mine, 0.0f);
    Frames(1);
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 0);
}

TEST_F(AudioSystemTest, ABackendTakesOverAndIsStoppedOnShutdown) {
    FakeBackend::Calls calls;
    std::string error;
    audio.SetPaused(true);
    ASSERT_TRUE(audio.UseBackend(std::make_unique<FakeBackend>(calls, false), error));
    EXPECT_STREQ(audio.Backend().Name(), "fake");
    EXPECT_EQ(calls.starts, 1);
    // It starts paused, as the application is.
    EXPECT_EQ(calls.pauses, (std::vector<bool>{true}));
    audio.SetPaused(false);
    audio.SetPaused(false);
    EXPECT_EQ(calls.pauses, (std::vector<bool>{true, false}));
    audio.Update(0.25f);
    EXPECT_EQ(calls.updated, 0.25f);

    audio.Shutdown();
    EXPECT_EQ(calls.stops, 1);
    EXPECT_FALSE(audio.Play("blip"));
    audio.Shutdown();
    EXPECT_EQ(calls.stops, 1);
}

TEST_F(AudioSystemTest, ABackendThatCannotStartLeavesTheSilentOne) {
    FakeBackend::Calls calls;
    std::string error;
    EXPECT_FALSE(audio.UseBackend(std::make_unique<FakeBackend>(calls, true), error));
    EXPECT_EQ(error, "no such device");
    EXPECT_FALSE(audio.UseBackend(nullptr, error));
    EXPECT_STREQ(audio.Backend().Name(), "silent");
    audio.Play("blip");
    Frames(1);
    EXPECT_EQ(audio.Plays("blip"), 1u);
}

}  // namespace
