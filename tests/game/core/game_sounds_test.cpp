// The game's sounds as shipped, and the rules that pick them: every sound the game names is a
// short file of the bank, the engine loop repeats without a seam, coins climb the pentatonic
// scale, and a swipe is heard when the finger leans to a new side.
#include "game/core/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/audio/sound_bank.h"

namespace {

using game::GameSounds;

constexpr std::string_view NAMES[] = {
    GameSounds::TAP,     GameSounds::SELECT, GameSounds::UPGRADE, GameSounds::ARM,
    GameSounds::MOUNT,   GameSounds::RIDE,   GameSounds::LOAD,    GameSounds::TRUCK_START,
    GameSounds::ENGINE,  GameSounds::SWIPE,  GameSounds::HIT,     GameSounds::REPAIR,
    GameSounds::CHEER,   GameSounds::BOO,    GameSounds::SOLD,    GameSounds::COIN,
    GameSounds::SUCCESS, GameSounds::FAIL};

TEST(GameSoundsTest, EverySoundTheGameNamesShipsShortAndSmall) {
    engine::SoundBank bank;
    const engine::SoundLoadReport report = bank.LoadFolder(CARFACTORY_ASSETS_DIR "/sounds");
    EXPECT_EQ(report.failed, 0);
    for (const std::string_view name : NAMES) {
        SCOPED_TRACE(name);
        const engine::SoundClip* clip = bank.Find(name);
        ASSERT_NE(clip, nullptr) << "no file assets/sounds/" << name << ".wav";
        EXPECT_LE(clip->Seconds(), 1.5);
        EXPECT_GT(GameSounds::Level(name), 0.0f);
        EXPECT_LE(GameSounds::Level(name), 1.0f);
    }
    EXPECT_EQ(bank.Count(), std::size(NAMES)) << "a file the game never plays";
    EXPECT_LT(bank.Bytes(), 512u * 1024u) << "the sounds are meant to stay small";
}

TEST(GameSoundsTest, TheEngineLoopRepeatsWithoutASeam) {
    engine::SoundBank bank;
    bank.LoadFolder(CARFACTORY_ASSETS_DIR "/sounds");
    const engine::SoundClip* loop = bank.Find(GameSounds::ENGINE);
    ASSERT_NE(loop, nullptr);
    const auto& samples = loop->Samples();
    int largestStep = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
    }
    // From the last sample back to the first is no bigger a step than any inside the loop.
    EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep);
    EXPECT_GT(largestStep, 0);
}

TEST(GameSoundsTest, CoinsClimbThePentatonicScale) {
    struct Case {
        int tick;
        float pitch;
    };
    for (const Case& c :
         {Case{0, 1.0f}, Case{1, 9.0f / 8.0f}, Case{2, 5.0f / 4.0f}, Case{3, 3.0f / 2.0f},
          Case{4, 5.0f / 3.0f}, Case{5, 2.0f}, Case{7, 5.0f / 2.0f}, Case{-3, 1.0f}}) {
        EXPECT_FLOAT_EQ(GameSounds::CoinPitch(c.tick), c.pitch) << c.tick;
    }
    for (int tick = 1; tick < GameSounds::COIN_TICKS; ++tick) {
        EXPECT_GT(GameSounds::CoinPitch(tick), GameSounds::CoinPitch(tick - 1));
    }
}

TEST(GameSoundsTest, ASwipeIsHeardWhenTheFingerLeansToANewSide) {
    struct Case {
        const char* what;
        float before;
        float now;
        bool heard;
    };
    const Case cases[] = {
        {"from rest to the right", 0.0f, 1.0f, true},
        {"from rest to the left", 0.0f, -0.8f, true},
        {"held right", 1.0f, 0.9f, false},
        {"from right to left", 0.9f, -1.0f, true},
        {"lifted", 1.0f, 0.0f, false},
        {"mostly upwards", 0.0f, 0.3f, false},
        {"from upwards to the side", 0.3f, 0.7f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameSounds::IsNewSwipe(c.before, c.now), c.heard) << c.what;
    }
}

}  // namespace
