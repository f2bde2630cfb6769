// The game's sounds and when they are heard. Each gameplay event makes one call here, which picks
// the sound (a file of assets/sounds, made by scripts/make_sounds.py), its level and its pitch and
// hands it to the engine's audio system. Without an audio system, or without the file, nothing is
// heard and nothing fails.
//
// The mute switch is the player's and outlives the session: it is kept in the preferences under
// its own key, apart from the player record.
#pragma once

#include <string_view>

namespace engine {
class Component;
}

namespace game {

class GameSounds {
public:
    GameSounds() = delete;

    static constexpr std::string_view TAP = "tap";
    static constexpr std::string_view SELECT = "select";
    static constexpr std::string_view UPGRADE = "upgrade";
    static constexpr std::string_view ARM = "arm";
    static constexpr std::string_view MOUNT = "mount";
    static constexpr std::string_view RIDE = "ride";
    static constexpr std::string_view LOAD = "load";
    static constexpr std::string_view TRUCK_START = "truck_start";
    static constexpr std::string_view ENGINE = "engine";
    static constexpr std::string_view SWIPE = "swipe";
    static constexpr std::string_view HIT = "hit";
    static constexpr std::string_view REPAIR = "repair";
    static constexpr std::string_view CHEER = "cheer";
    static constexpr std::string_view BOO = "boo";
    static constexpr std::string_view SOLD = "sold";
    static constexpr std::string_view COIN = "coin";
    static constexpr std::string_view SUCCESS = "success";
    static constexpr std::string_view FAIL = "fail";

    // "1" while the sound is off; anything else, or nothing, means on.
    static constexpr std::string_view MUTED_KEY = "sound_muted";
    // Coins heard while the income counts up, each a step higher on the C major pentatonic.
    static constexpr int COIN_TICKS = 8;
    // A finger must lean at least this far sideways (of a unit) for its swipe to be heard.
    static constexpr float SWIPE_LEAN = 0.5f;

    // Wires the game's sound when the game manager wakes: a tap on every button click (owned by
    // `owner`) and the player's mute switch as it was saved.
    static void Attach(engine::Component& owner);

    // `sound` at its own level (a table in the source), `pitch` times its speed.
    static void Play(std::string_view sound, float pitch = 1.0f);
    // The level `sound` is played at, 0 to 1; 0 for a name the table does not have.
    static float Level(std::string_view sound);

    // A swipe is heard when the finger's sideways lean turns to a side it was not on.
    static bool IsNewSwipe(float previousHorizontal, float horizontal);
    static void Swipe(float previousHorizontal, float horizontal);

    // COIN_TICKS coins spread over `seconds`, rising in pitch; the calls belong to the current
    // work owner, so they stop with it.
    static void CountIncome(float seconds);
    // The pitch of the `tick`-th coin: up the pentatonic scale, an octave each five steps.
    static float CoinPitch(int tick);

    // The remembered switch, and turning it (saved at once).
    static bool IsMuted();
    static void SetMuted(bool muted);
};

}  // namespace game
