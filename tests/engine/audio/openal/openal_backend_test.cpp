// The OpenAL backend on a real OpenAL Soft device: its wave-file writer, which plays in real time
// into a file instead of a loudspeaker, so the test hears what a player would: the sound at its
// level, nothing fed while paused, and no click when the sound starts or the device closes.
#include "engine/audio/openal/openal_backend.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/wav_file.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using engine::AudioSystem;
using engine::OpenAlBackend;

constexpr int RATE = 44100;

class OpenAlBackendTest : public ::testing::Test {
protected:
    // OpenAL Soft reads its configuration once, on first use: point it at the wave writer, in
    // mono 16-bit at the mixer's rate, before any test opens a device.
    static void SetUpTestSuite() {
        folder = new fixtures::TempFolder();
        const std::filesystem::path config = folder->Path() / "alsoft.conf";
        std::ofstream(config) << "[general]\ndrivers=wave\nchannels=mono\nsample-type=int16\n"
                              << "frequency=" << RATE
                              << "\n[wave]\nfile=" << (folder->Path() / "out.wav").string() << "\n";
        setenv("ALSOFT_CONF", config.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    OpenAlBackendTest() {
        // A loop of whole cycles of 441 Hz at half scale: it starts and wraps without a jump.
        std::vector<int16_t> tone(4400);
        for (size_t i = 0; i < tone.size(); ++i) {
            tone[i] = static_cast<int16_t>(
                std::lround(16384.0 * std::sin(2.0 * M_PI * 441.0 * i / RATE)));
        }
        audio.Sounds().Add("tone", RATE, std::move(tone));
    }

    // Starts the device backend; false (the test skips) where OpenAL has no wave writer.
    bool StartDevice(OpenAlBackend::Options options = {}) {
        auto backend = std::make_unique<OpenAlBackend>(options);
        device = backend.get();
        std::string error;
        if (!audio.UseBackend(std::move(backend), error)) {
            device = nullptr;
            return false;
        }
        return true;
    }

    // What the device played, once it is closed.
    static std::vector<int16_t> Heard() {
        engine::WavData data;
        std::string error;
        EXPECT_TRUE(engine::WavFile::Read(folder->Path() / "out.wav", data, error)) << error;
        EXPECT_EQ(data.sampleRate, RATE);
        return data.samples;
    }

    static int Loudest(const std::vector<int16_t>& samples) {
        int loudest = 0;
        for (const int16_t sample : samples) {
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        }
        return loudest;
    }

    // The largest step between neighbouring samples: a click is a sudden step.
    static int LargestStep(const std::vector<int16_t>& samples) {
        int largest = 0;
        for (size_t i = 1; i < samples.size(); ++i) {
            largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
        }
        return largest;
    }

    static void Wait(int milliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    static inline fixtures::TempFolder* folder = nullptr;
    AudioSystem audio;
    OpenAlBackend* device = nullptr;
};

TEST_F(OpenAlBackendTest, PlaysTheMixWithoutClicks) {
    if (!StartDevice()) {
        GTEST_SKIP() << "this OpenAL has no wave writer to listen with";
    }
    EXPECT_STREQ(audio.Backend().Name(), "openal");
    audio.Loop("tone", 0.8f);
    Wait(400);
    EXPECT_GT(device->BuffersFed(), 0u);
    // Shutdown fades the loop out before the device closes.
    audio.Shutdown();
    const std::vector<int16_t> heard = Heard();
    ASSERT_GT(heard.size(), static_cast<size_t>(RATE / 4));
    EXPECT_NEAR(Loudest(heard), 0.8 * 16384, 0.05 * 16384);
    // The tone moves at most about 900 a sample; the start, the fade and the close add nothing.
    EXPECT_LT(LargestStep(heard), 1200);
    const std::vector<int16_t> tail(heard.end() - RATE / 100, heard.end());
    EXPECT_LT(Loudest(tail), 200);
}

TEST_F(OpenAlBackendTest, NothingIsFedWhilePaused) {
    audio.SetPaused(true);
    if (!StartDevice()) {
        GTEST_SKIP() << "this OpenAL has no wave writer to listen with";
    }
    audio.Loop("tone");
    Wait(200);
    EXPECT_EQ(device->BuffersFed(), 0u);
    audio.SetPaused(false);
    Wait(300);
    EXPECT_GT(device->BuffersFed(), 0u);
    audio.Shutdown();
    EXPECT_FALSE(device->IsRunning());
    // The loop was heard once the application came back.
    EXPECT_GT(Loudest(Heard()), 8000);
}

TEST_F(OpenAlBackendTest, FedFromTheFrameWhereThereAreNoThreads) {
    OpenAlBackend::Options options;
    options.ownThread = false;
    options.bufferFrames = 2048;
    if (!StartDevice(options)) {
        GTEST_SKIP() << "this OpenAL has no wave writer to listen with";
    }
    audio.Loop("tone");
    for (int frame = 0; frame < 24; ++frame) {
        Wait(16);
        audio.Update(0.016f);
    }
    EXPECT_GT(device->BuffersFed(), 0u);

    // A hidden page runs no frames: the pause reaches the source at once, not at the next one.
    audio.SetPaused(true);
    EXPECT_TRUE(device->IsSourcePaused());
    const uint64_t fed = device->BuffersFed();
    Wait(150);
    audio.Update(0.15f);
    EXPECT_EQ(device->BuffersFed(), fed) << "nothing fed while paused";
    audio.SetPaused(false);
    EXPECT_FALSE(device->IsSourcePaused());
    audio.Shutdown();
    EXPECT_GT(Loudest(Heard()), 8000);
}

}  // namespace
