// The mixer: voices summed and clamped, volume, pitch by resampling, the end of one-shots and the
// wrap of loops, the voice limit and who gives way, fades and glides, a mix call that
// allocates nothing, and a skip that moves everything on as a mix would.
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/sound_bank.h"
#include "tests/fixtures/allocation_counter.h"

namespace {

using engine::Mixer;
using engine::MixerCommand;
using engine::MixerCommandType;
using engine::SoundClip;

// A low output rate keeps the numbers small: a glide of Mixer::GLIDE_SECONDS is 20 frames.
constexpr int RATE = 1000;
constexpr size_t GLIDE_FRAMES = 20;
constexpr float SAMPLE = 1.0f / 32768.0f;

int16_t ToSample(float value) {
    return static_cast<int16_t>(std::lround(value * 32768.0f));
}

class MixerTest : public ::testing::Test {
protected:
    // A clip holding `value` in each of its `frames` samples.
    const SoundClip& Flat(float value, size_t frames = 1000, int rate = RATE) {
        return Add(std::vector<int16_t>(frames, ToSample(value)), rate);
    }
    // A clip whose sample i is i * RAMP_STEP: what it sounds like tells where it was read.
    const SoundClip& Ramp(size_t frames, int rate = RATE) {
        std::vector<int16_t> samples(frames);
        for (size_t i = 0; i < frames; ++i) {
            samples[i] = static_cast<int16_t>(i * RAMP_STEP);
        }
        return Add(std::move(samples), rate);
    }
    static float RampAt(double position) {
        return static_cast<float>(position) * RAMP_STEP * SAMPLE;
    }

    uint32_t Play(Mixer& mixer, const SoundClip& clip, float volume = 1.0f, float pitch = 1.0f,
                  bool loop = false) {
        MixerCommand command;
        command.type = MixerCommandType::Play;
        command.clip = &clip;
        command.voice = ++_lastVoice;
        command.volume = volume;
        command.pitch = pitch;
        command.loop = loop;
        EXPECT_TRUE(mixer.Send(command));
        return command.voice;
    }
    static void Send(Mixer& mixer, MixerCommandType type, uint32_t voice, float volume,
                     float seconds = 0.0f) {
        MixerCommand command;
        command.type = type;
        command.voice = voice;
        command.volume = volume;
        command.pitch = 1.0f;
        command.fadeSeconds = seconds;
        EXPECT_TRUE(mixer.Send(command));
    }
    static std::vector<float> Mix(Mixer& mixer, size_t frames) {
        std::vector<float> out(frames, 99.0f);
        mixer.Mix(out.data(), frames);
        return out;
    }

    static constexpr int RAMP_STEP = 100;

private:
    const SoundClip& Add(std::vector<int16_t> samples, int rate) {
        const std::string name = "clip" + std::to_string(_bank.Count());
        EXPECT_TRUE(_bank.Add(name, rate, std::move(samples)));
        return *_bank.Find(name);
    }

    engine::SoundBank _bank;
    uint32_t _lastVoice = 0;
};

TEST_F(MixerTest, SumsVoicesAndClampsTheTotal) {
    struct Case {
        float first;
        float second;
        float expected;
    };
    for (const Case& c : {Case{0.25f, 0.125f, 0.375f}, Case{0.5f, -0.25f, 0.25f},
                          Case{0.75f, 0.5f, 1.0f}, Case{-0.75f, -0.5f, -1.0f}}) {
        SCOPED_TRACE(std::to_string(c.first) + " + " + std::to_string(c.second));
        Mixer mixer(RATE);
        Play(mixer, Flat(c.first));
        Play(mixer, Flat(c.second));
        for (const float sample : Mix(mixer, 64)) {
            ASSERT_NEAR(sample, c.expected, 1e-4f);
        }
        // The 16-bit stream clamps alike, to full scale and no further.
        std::vector<int16_t> out(64);
        mixer.Mix(out.data(), out.size());
        EXPECT_NEAR(out[10], c.expected * 32767.0f, 2.0f);
    }
}

TEST_F(MixerTest, VolumeScalesAVoice) {
    struct Case {
        float volume;
        float expected;
    };
    // Volumes are 0 to 1: louder than the clip is not offered.
    for (const Case& c : {Case{1.0f, 0.5f}, Case{0.5f, 0.25f}, Case{0.1f, 0.05f}, Case{0.0f, 0.0f},
                          Case{3.0f, 0.5f}, Case{-1.0f, 0.0f}}) {
        SCOPED_TRACE(c.volume);
        Mixer mixer(RATE);
        Play(mixer, Flat(0.5f), c.volume);
        EXPECT_NEAR(Mix(mixer, 8)[4], c.expected, 1e-4f);
    }
}

TEST_F(MixerTest, PitchResamplesTheClip) {
    struct Case {
        float pitch;
        int clipRate;
        double step;  // clip frames read per output frame
    };
    // A clip at half the output rate plays at half speed unless pitched up; pitches outside the
    // range are held at its ends.
    for (const Case& c :
         {Case{1.0f, RATE, 1.0}, Case{2.0f, RATE, 2.0}, Case{0.5f, RATE, 0.5},
          Case{1.5f, RATE, 1.5}, Case{1.0f, RATE / 2, 0.5}, Case{2.0f, RATE / 2, 1.0},
          Case{10.0f, RATE, Mixer::MAX_PITCH}, Case{0.0f, RATE, Mixer::MIN_PITCH}}) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + " at " + std::to_string(c.clipRate));
        Mixer mixer(RATE);
        Play(mixer, Ramp(300, c.clipRate), 1.0f, c.pitch);
        const std::vector<float> out = Mix(mixer, 50);
        for (size_t frame = 0; frame < out.size(); ++frame) {
            // Between samples the mixer interpolates, so a fractional position reads in between.
            ASSERT_NEAR(out[frame], RampAt(static_cast<double>(frame) * c.step), 1e-4f) << frame;
        }
    }
}

TEST_F(MixerTest, OneShotEndsWithItsClipAndLoopWraps) {
    Mixer mixer(RATE);
    Play(mixer, Flat(0.5f, 10));
    const std::vector<float> once = Mix(mixer, 30);
    EXPECT_NEAR(once[8], 0.5f, 1e-4f);
    EXPECT_EQ(once[12], 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);

    // Pitched up, the same clip is over sooner.
    Play(mixer, Flat(0.5f, 10), 1.0f, 2.0f);
    Mix(mixer, 6);
    EXPECT_EQ(mixer.ActiveVoices(), 0);

    Play(mixer, Ramp(10), 1.0f, 1.0f, true);
    const std::vector<float> looped = Mix(mixer, 35);
    for (const size_t frame : {0u, 10u, 20u, 33u}) {
        EXPECT_NEAR(looped[frame], RampAt(static_cast<double>(frame % 10)), 1e-4f) << frame;
    }
    EXPECT_EQ(mixer.ActiveVoices(), 1);
}

TEST_F(MixerTest, AFullMixerCutsTheQuietestOneShot) {
    Mixer mixer(RATE, 3);
    const SoundClip& tone = Flat(0.1f);
    Play(mixer, tone, 0.5f);
    Play(mixer, tone, 0.2f);
    Play(mixer, tone, 0.8f);
    EXPECT_NEAR(Mix(mixer, 4)[2], 0.1f * 1.5f, 1e-4f);
    Play(mixer, tone, 0.6f);
    // The voice at 0.2 gave way: 0.5 + 0.8 + 0.6 remain.
    EXPECT_NEAR(Mix(mixer, 4)[2], 0.1f * 1.9f, 1e-4f);
    EXPECT_EQ(mixer.StolenVoices(), 1u);
    EXPECT_EQ(mixer.ActiveVoices(), 3);
}

TEST_F(MixerTest, EquallyQuietVoicesGiveWayOldestFirst) {
    Mixer mixer(RATE, 2);
    // Each voice sounds its own level, so the sum tells which ones play.
    Play(mixer, Flat(0.1f), 0.5f);
    Play(mixer, Flat(0.2f), 0.5f);
    Play(mixer, Flat(0.4f), 0.5f);
    EXPECT_NEAR(Mix(mixer, 4)[2], 0.5f * (0.2f + 0.4f), 1e-4f);
    Play(mixer, Flat(0.8f), 0.5f);
    EXPECT_NEAR(Mix(mixer, 4)[2], 0.5f * (0.4f + 0.8f), 1e-4f);
}

TEST_F(MixerTest, LoopsAreNeverCut) {
    {
        Mixer mixer(RATE, 2);
        Play(mixer, Flat(0.1f), 0.1f, 1.0f, true);
        Play(mixer, Flat(0.2f), 0.9f);
        Play(mixer, Flat(0.4f), 1.0f);
        // The one-shot gave way, though the loop was quieter.
        EXPECT_NEAR(Mix(mixer, 4)[2], 0.1f * 0.1f + 0.4f, 1e-4f);
    }
    {
        Mixer mixer(RATE, 2);
        Play(mixer, Flat(0.1f), 1.0f, 1.0f, true);
        Play(mixer, Flat(0.2f), 1.0f, 1.0f, true);
        Play(mixer, Flat(0.4f), 1.0f);
        EXPECT_NEAR(Mix(mixer, 4)[2], 0.3f, 1e-4f);
        EXPECT_EQ(mixer.RefusedVoices(), 1u);
        EXPECT_EQ(mixer.StolenVoices(), 0u);
    }
}

TEST_F(MixerTest, StopFadesOutAndFreesTheVoice) {
    Mixer mixer(RATE);
    const uint32_t loop = Play(mixer, Flat(0.5f), 1.0f, 1.0f, true);
    Mix(mixer, 5);
    Send(mixer, MixerCommandType::Stop, loop, 0.0f, 0.01f);  // 10 frames
    const std::vector<float> out = Mix(mixer, 20);
    for (size_t frame = 1; frame < 10; ++frame) {
        EXPECT_LT(out[frame], out[frame - 1]) << frame;
    }
    EXPECT_EQ(out[12], 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);

    // Without a fade the voice stops at once; a voice that is gone is not stopped twice.
    const uint32_t other = Play(mixer, Flat(0.5f), 1.0f, 1.0f, true);
    Mix(mixer, 5);
    Send(mixer, MixerCommandType::Stop, other, 0.0f, 0.0f);
    Send(mixer, MixerCommandType::Stop, other, 0.0f, 0.0f);
    EXPECT_EQ(Mix(mixer, 4)[0], 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST_F(MixerTest, VolumeChangesGlide) {
    Mixer mixer(RATE);
    const uint32_t loop = Play(mixer, Flat(0.5f), 1.0f, 1.0f, true);
    Play(mixer, Flat(0.25f), 1.0f, 1.0f, true);
    Mix(mixer, 5);
    Send(mixer, MixerCommandType::Adjust, loop, 0.5f);
    const std::vector<float> adjusted = Mix(mixer, GLIDE_FRAMES + 10);
    EXPECT_GT(adjusted[GLIDE_FRAMES / 2], 0.25f + 0.25f);
    EXPECT_LT(adjusted[GLIDE_FRAMES / 2], 0.5f + 0.25f);
    EXPECT_NEAR(adjusted[GLIDE_FRAMES + 5], 0.25f + 0.25f, 1e-4f);

    // The master gain scales the whole mix, voices keep playing under a silent master.
    Send(mixer, MixerCommandType::SetMaster, 0, 0.0f);
    EXPECT_EQ(Mix(mixer, GLIDE_FRAMES + 10)[GLIDE_FRAMES + 5], 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 2);
    Send(mixer, MixerCommandType::SetMaster, 0, 0.5f);
    EXPECT_NEAR(Mix(mixer, GLIDE_FRAMES + 10)[GLIDE_FRAMES + 5], 0.25f, 1e-4f);

    Send(mixer, MixerCommandType::StopAll, 0, 0.0f, 0.005f);
    EXPECT_EQ(Mix(mixer, 10)[8], 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST_F(MixerTest, MixAllocatesNothing) {
    Mixer mixer(44100);
    const SoundClip& tone = Flat(0.01f, 2000);
    const SoundClip& loop = Ramp(300);
    std::vector<float> floats(4096);
    std::vector<int16_t> shorts(4096);
    std::vector<uint32_t> voices;
    for (int i = 0; i < Mixer::DEFAULT_VOICES + 8; ++i) {
        voices.push_back(
            Play(mixer, i % 3 == 0 ? loop : tone, 0.5f, 0.5f + 0.1f * (i % 7), i % 3 == 0));
    }
    for (const uint32_t voice : voices) {
        Send(mixer, MixerCommandType::Adjust, voice, 0.3f);
    }
    MixerCommand stop;
    stop.type = MixerCommandType::Stop;
    stop.fadeSeconds = 0.01f;
    const fixtures::AllocationCounter counter;
    mixer.Mix(floats.data(), floats.size());
    for (const uint32_t voice : voices) {
        stop.voice = voice;
        mixer.Send(stop);
    }
    mixer.Mix(shorts.data(), shorts.size());
    EXPECT_EQ(counter.Allocations(), 0u);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST_F(MixerTest, AFullQueueRefusesCommandsInsteadOfWaiting) {
    Mixer mixer(RATE);
    const SoundClip& tone = Flat(0.5f);
    MixerCommand command;
    command.clip = &tone;
    size_t sent = 0;
    while (mixer.Send(command)) {
        ++sent;
    }
    EXPECT_EQ(sent, Mixer::COMMAND_CAPACITY - 1);
    EXPECT_FALSE(mixer.Send(command));
    EXPECT_EQ(mixer.LostCommands(), 2u);
    // A mix empties the queue, and room comes back.
    Mix(mixer, 1);
    EXPECT_TRUE(mixer.Send(command));
}

}  // namespace

TEST_F(MixerTest, SkipMovesEverythingOnAsMixDoes) {
    // The same commands to a mixer that mixes and to one that skips: the same voices play, end
    // and fade out, and what the skipping one mixes next picks up where the other one is.
    Mixer mixed(RATE);
    Mixer skipped(RATE);
    const SoundClip& shortClip = Flat(0.5f, 10);
    const SoundClip& ramp = Ramp(50);
    std::vector<uint32_t> loops;
    for (Mixer* mixer : {&mixed, &skipped}) {
        Play(*mixer, shortClip);
        loops.push_back(Play(*mixer, ramp, 1.0f, 1.5f, true));
        Send(*mixer, MixerCommandType::SetMaster, 0, 0.5f);
    }
    const auto advance = [&](size_t frames) {
        Mix(mixed, frames);
        skipped.Skip(frames);
        EXPECT_EQ(skipped.ActiveVoices(), mixed.ActiveVoices()) << frames;
    };
    advance(5);
    EXPECT_EQ(mixed.ActiveVoices(), 2);
    // The one-shot ends, the loop wraps, the master glide is over.
    advance(GLIDE_FRAMES + 17);
    EXPECT_EQ(mixed.ActiveVoices(), 1);
    const std::vector<float> next = Mix(mixed, 4);
    const std::vector<float> picked = Mix(skipped, 4);
    for (size_t frame = 0; frame < next.size(); ++frame) {
        EXPECT_NEAR(picked[frame], next[frame], 1e-4f) << frame;
    }
    // A fade of 10 frames frees the loop once it is through, not before.
    Send(mixed, MixerCommandType::Stop, loops[0], 0.0f, 0.01f);
    Send(skipped, MixerCommandType::Stop, loops[1], 0.0f, 0.01f);
    advance(5);
    EXPECT_EQ(mixed.ActiveVoices(), 1);
    advance(10);
    EXPECT_EQ(mixed.ActiveVoices(), 0);
}
