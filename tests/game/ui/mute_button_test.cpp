// The home screen as it is heard: every button taps, a selected station and a bought upgrade have
// their sounds, and the sound switch silences the game, shows it, and is remembered by the next
// launch apart from the player's record.
#include "game/ui/mute_button.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/game_sounds.h"
#include "tests/game/sound_ear.h"
#include "tests/game/ui/ui_flow_scene.h"

namespace {

using fixtures::SetField;
using game::GameSounds;

class MuteButtonTest : public ::testing::Test, public fixtures::UiFlowScene {
protected:
    // The switch in the top right corner, its icon inside it, woken once authored.
    engine::Button& AddSwitch() {
        engine::SceneNode& node = Rect(Canvas(), "Sound", {920, 1760}, {110, 110});
        node.SetActive(false);
        node.AddComponent<engine::Image>();
        engine::Button& button = node.AddComponent<engine::Button>();
        icon = &Rect(node, "Icon", {15, 15}, {80, 80}).AddComponent<engine::Image>();
        icon->SetRaycastTarget(false);
        game::MuteButton& mute = node.AddComponent<game::MuteButton>();
        SetField(mute, "_button", engine::Ref<engine::Button>(button));
        SetField(mute, "_icon", engine::Ref<engine::Image>(icon));
        SetField(mute, "_soundOnSprite", std::string("sound_on"));
        SetField(mute, "_soundOffSprite", std::string("sound_off"));
        node.SetActive(true);
        Frames(1);
        return button;
    }
    std::string Record() { return Store().GetString(game::GameManager::SAVE_KEY, ""); }
    // How loud a success fanfare is heard over the next half second (once any change of the
    // master volume has settled).
    float FanfareLoudness() {
        Frames(2);
        ear.Loudness();
        GameSounds::Play(GameSounds::SUCCESS);
        Advance(0.5f);
        return ear.Loudness();
    }

    engine::Image* icon = nullptr;
    fixtures::SoundEar ear{engine};
};

TEST_F(MuteButtonTest, TheSwitchSilencesTheGameAndTheNextLaunchRemembersIt) {
    StoreRecord(2, 500, true);
    LaunchHome();
    const std::string record = Record();
    engine::Button& sound = AddSwitch();
    EXPECT_FALSE(ear.audio.IsMuted());
    EXPECT_EQ(icon->Sprite(), "sound_on");
    EXPECT_GT(FanfareLoudness(), 0.1f);

    TapOn(sound);
    EXPECT_TRUE(ear.audio.IsMuted());
    EXPECT_EQ(icon->Sprite(), "sound_off");
    EXPECT_EQ(Store().GetString(GameSounds::MUTED_KEY, ""), "1");
    EXPECT_EQ(ear.Plays(GameSounds::TAP), 1u) << "the switch is a button too";
    const uint32_t fanfares = ear.Plays(GameSounds::SUCCESS);
    EXPECT_EQ(FanfareLoudness(), 0.0f);
    EXPECT_EQ(ear.Plays(GameSounds::SUCCESS), fanfares + 1) << "played, but not heard";

    // A new launch starts with the sound on until the game reads the switch.
    Relaunch();
    ear.audio.SetMuted(false);
    LaunchHome();
    EXPECT_TRUE(ear.audio.IsMuted());
    engine::Button& again = AddSwitch();
    EXPECT_EQ(icon->Sprite(), "sound_off");

    TapOn(again);
    EXPECT_FALSE(ear.audio.IsMuted());
    EXPECT_EQ(icon->Sprite(), "sound_on");
    EXPECT_EQ(Store().GetString(GameSounds::MUTED_KEY, ""), "0");
    EXPECT_GT(FanfareLoudness(), 0.1f);
    EXPECT_EQ(Record(), record) << "the switch never touches the player's record";
}

TEST_F(MuteButtonTest, ButtonsTapAndStationsAndUpgradesHaveTheirSounds) {
    StoreRecord(2, 1000, true);
    LaunchHome();
    workstations[0]->OnTapped(engine::TapHit{});
    Frames(1);
    EXPECT_EQ(ear.Plays(GameSounds::SELECT), 1u);
    EXPECT_EQ(ear.Plays(GameSounds::TAP), 0u) << "a station is no button";

    TapOn(*upgrade);
    EXPECT_EQ(workstations[0]->CurrentLevel(), 2);
    EXPECT_EQ(ear.Plays(GameSounds::TAP), 1u);
    EXPECT_EQ(ear.Plays(GameSounds::UPGRADE), 1u);

    // A locked button does not click: no tap, no upgrade.
    upgrade->SetInteractable(false);
    TapOn(*upgrade);
    EXPECT_EQ(ear.Plays(GameSounds::TAP), 1u);
    EXPECT_EQ(ear.Plays(GameSounds::UPGRADE), 1u);
    TapOn(*play);
    EXPECT_EQ(ear.Plays(GameSounds::TAP), 2u);
}

}  // namespace
