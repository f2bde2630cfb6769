/*
 * Turns a sound name into one call on the current audio system, using the level and pitch spread
 * found in a fixed table. Button taps, swipes and the delayed income coins all go through Play.
 * The audio system is looked up again on each call, so no pointer to it is kept. The mute switch
 * lives in the preferences store, and Attach copies it to the audio system.
 */
#include "game/core/game_sounds.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/scene/component.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/core/player_preferences.h"

namespace game {
namespace {

struct SoundLevel {
    std::string_view sound;
    float level;
    // Repeated sounds (mounts, rides, sales) vary their pitch by up to this much either way, so
    // that a run of them does not sound mechanical.
    float variation;
};

// A name without a row here is silent in Play. The array size must grow with the rows: one row too
// many does not compile.
constexpr std::array<SoundLevel, 18> LEVELS{{
    {GameSounds::TAP, 0.6f, 0.0f},
    {GameSounds::SELECT, 0.7f, 0.0f},
    {GameSounds::UPGRADE, 0.8f, 0.0f},
    {GameSounds::ARM, 0.45f, 0.04f},
    {GameSounds::MOUNT, 0.75f, 0.04f},
    {GameSounds::RIDE, 0.4f, 0.05f},
    {GameSounds::LOAD, 0.7f, 0.04f},
    {GameSounds::TRUCK_START, 0.7f, 0.0f},
    {GameSounds::ENGINE, 0.5f, 0.0f},
    {GameSounds::SWIPE, 0.5f, 0.06f},
    {GameSounds::HIT, 0.9f, 0.05f},
    {GameSounds::REPAIR, 0.75f, 0.0f},
    {GameSounds::CHEER, 0.8f, 0.0f},
    {GameSounds::BOO, 0.75f, 0.0f},
    {GameSounds::SOLD, 0.7f, 0.03f},
    {GameSounds::COIN, 0.6f, 0.0f},
    {GameSounds::SUCCESS, 0.85f, 0.0f},
    {GameSounds::FAIL, 0.8f, 0.0f},
}};

// The pentatonic steps above the root: C D E G A.
constexpr std::array<float, 5> PENTATONIC{1.0f, 9.0f / 8.0f, 5.0f / 4.0f, 3.0f / 2.0f, 5.0f / 3.0f};

const SoundLevel* Find(std::string_view sound) {
    for (const SoundLevel& entry : LEVELS) {
        if (entry.sound == sound) {
            return &entry;
        }
    }
    return nullptr;
}

// -1 to 1, from a generator of its own: the game's shared random numbers stay untouched, so that
// seeded runs play the same with sound or without.
float NextVariation() {
    // The fixed seed gives the same sequence in each run. Dropping 8 bits leaves 24, which a float
    // holds exactly; dividing by 2^23 gives 0 to just under 2, hence -1 to just under 1 after the
    // subtraction.
    static uint32_t state = 0x9e3779b9u;
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

}  // namespace

void GameSounds::Attach(engine::Component& owner) {
    if (engine::UiSystem* ui = engine::UiSystem::Current()) {
        ui->OnButtonClicked.Subscribe(owner, [](engine::Button&) { Play(TAP); });
    }
    if (engine::AudioSystem* audio = engine::AudioSystem::Current()) {
        audio->SetMuted(IsMuted());
    }
}

void GameSounds::Play(std::string_view sound, float pitch) {
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    const SoundLevel* entry = Find(sound);
    if (audio == nullptr || entry == nullptr) {
        return;
    }
    // A variation of 0.05 gives a factor from 0.95 to 1.05. Coins have none, so the scale steps of
    // CoinPitch stay in tune.
    const float varied = entry->variation > 0.0f ? 1.0f + entry->variation * NextVariation() : 1.0f;
    audio->Play(sound, entry->level, pitch * varied);
}

float GameSounds::Level(std::string_view sound) {
    const SoundLevel* entry = Find(sound);
    return entry != nullptr ? entry->level : 0.0f;
}

bool GameSounds::IsNewSwipe(float previousHorizontal, float horizontal) {
    if (std::abs(horizontal) < SWIPE_LEAN) {
        return false;
    }
    // From 0.2 to 0.6 is a new swipe, from 0.6 to 0.9 is not, and from 0.6 to -0.7 is one again
    // because the side changed.
    return std::abs(previousHorizontal) < SWIPE_LEAN ||
           (previousHorizontal > 0.0f) != (horizontal > 0.0f);
}

void GameSounds::Swipe(float previousHorizontal, float horizontal) {
    if (IsNewSwipe(previousHorizontal, horizontal)) {
        Play(SWIPE);
    }
}

void GameSounds::CountIncome(float seconds) {
    // Over 2 seconds the coins fall at 0, 0.25 and so on up to 1.75, so the last one comes an
    // interval before the end.
    const float interval = seconds / COIN_TICKS;
    for (int tick = 0; tick < COIN_TICKS; ++tick) {
        engine::Tweens::DelayedCall(static_cast<float>(tick) * interval,
                                    [tick] { Play(COIN, CoinPitch(tick)); });
    }
}

float GameSounds::CoinPitch(int tick) {
    const int step = tick < 0 ? 0 : tick;
    // Whole octaves come from integer division: tick 7 is one octave plus step 2, so 5/4 * 2 =
    // 2.5.
    const auto octaves = static_cast<float>(step / static_cast<int>(PENTATONIC.size()));
    return PENTATONIC[static_cast<size_t>(step) % PENTATONIC.size()] * std::exp2(octaves);
}

bool GameSounds::IsMuted() {
    return PlayerPreferences::Store().GetString(MUTED_KEY, "0") == "1";
}

void GameSounds::SetMuted(bool muted) {
    if (engine::AudioSystem* audio = engine::AudioSystem::Current()) {
        audio->SetMuted(muted);
    }
    // Saved even when no audio system runs; Attach applies the choice later.
    PlayerPreferences::Store().SetString(MUTED_KEY, muted ? "1" : "0");
}

}  // namespace game
