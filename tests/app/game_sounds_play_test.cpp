// The game scene played through by the built-in player, and listened to: a delivered level is
// heard from the first tap to the last coin, through the authored scene, its templates and the
// shipped sound files, with nothing played that a clean delivery should not play.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "app/play_session.h"
#include "engine/core/random.h"
#include "engine/input/scripted_finger.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_components.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_components.h"
#include "game/core/game_manager.h"
#include "game/core/game_sounds.h"
#include "game/core/player_preferences.h"
#include "game/factory/factory_manager.h"
#include "game/ui/fader.h"
#include "game/ui/tutorial_manager.h"
#include "tests/fixtures/engine_fixture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using game::GameSounds;

constexpr float FRAME = 1.0f / 60.0f;
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

class GameSoundsPlayTest : public ::testing::Test {
protected:
    GameSoundsPlayTest() {
        ResetManagers();
        game::PlayerPreferences::UseFile(folder.Path() / "preferences.json");
        engine::Random::Shared().Seed(3u);
        world.SetScreenSize(WIDTH, HEIGHT);
        engine->Ui().SetScreenSize(engine::Vec2(WIDTH, HEIGHT));
        engine::RegisterEngineComponents(engine->Registry());
        game::RegisterGameComponents(engine->Registry());
        const engine::LoadResult loaded =
            engine->LoadScene(std::filesystem::path(CARFACTORY_ASSETS_DIR) / "scenes/game.json");
        EXPECT_TRUE(loaded.ok) << loaded.error;
    }
    ~GameSoundsPlayTest() override {
        engine->GetScene().DestroyAll();
        ResetManagers();
        game::PlayerPreferences::Reset();
    }
    static void ResetManagers() {
        game::GameManager::ResetInstance();
        game::FactoryManager::ResetInstance();
        game::TutorialManager::ResetInstance();
        game::Fader::ResetInstance();
    }

    // Plays `levels` levels with the built-in player; false after a failed or unfinished run.
    bool Autoplay(int levels) {
        app::AutoplayOptions autoplay;
        autoplay.levels = levels;
        autoplay.seed = 3u;
        app::SessionOptions options;
        options.autoplay = autoplay;
        app::PlaySession session(*engine, options, out, out);
        std::string error;
        EXPECT_TRUE(session.Prepare(error)) << error;
        session.Begin();
        for (int frame = 0; frame < static_cast<int>(levels * 300.0f / FRAME); ++frame) {
            engine->Loop().RunFrame(FRAME);
            session.AfterFrame();
            if (session.Finished()) {
                break;
            }
        }
        return session.Finished() && !session.Failed();
    }
    uint32_t Plays(std::string_view sound) const { return engine->Audio().Plays(sound); }
    engine::UiRect ScreenRect(std::string_view path) const {
        const engine::SceneNode* node = engine->GetScene().FindNode(path);
        EXPECT_NE(node, nullptr) << path;
        return node != nullptr ? node->GetComponent<engine::RectTransform>()->ScreenRect()
                               : engine::UiRect{};
    }
    // A finger taps the middle of the element at `path`; the click lands in the second frame.
    void Tap(std::string_view path) {
        engine::ScriptedFinger finger;
        finger.Tap(ScreenRect(path).Center());
        for (int i = 0; i < 3; ++i) {
            finger.Feed(engine->GetInput(), FRAME);
            engine->Loop().RunFrame(FRAME);
        }
    }

    fixtures::TempFolder folder;
    fixtures::EngineFixture world{CARFACTORY_ASSETS_DIR};
    engine::Engine* engine = &world.engine;
    std::ostringstream out;
};

TEST_F(GameSoundsPlayTest, ADeliveredLevelIsHeardFromTheFirstTapToTheLastCoin) {
    ASSERT_GT(engine->Audio().Sounds().Count(), 0u) << "the engine decodes assets/sounds";
    ASSERT_TRUE(Autoplay(1)) << out.str();
    for (const std::string_view sound :
         {GameSounds::TAP, GameSounds::RIDE, GameSounds::ARM, GameSounds::MOUNT, GameSounds::LOAD,
          GameSounds::TRUCK_START, GameSounds::ENGINE, GameSounds::SWIPE, GameSounds::SOLD,
          GameSounds::SUCCESS, GameSounds::COIN}) {
        EXPECT_GT(Plays(sound), 0u) << sound << " was never heard";
    }
    EXPECT_EQ(Plays(GameSounds::FAIL), 0u);
    EXPECT_EQ(Plays(GameSounds::COIN), static_cast<uint32_t>(GameSounds::COIN_TICKS));
    // Every one of the level's cars was loaded and then paid for.
    EXPECT_EQ(Plays(GameSounds::LOAD), Plays(GameSounds::SOLD));
    // Nothing was lost on the way to the mixer, and no voice was refused for want of room.
    EXPECT_EQ(engine->Audio().GetMixer().LostCommands(), 0u);
    EXPECT_EQ(engine->Audio().GetMixer().RefusedVoices(), 0u);
}

TEST_F(GameSoundsPlayTest, TheHomeScreensSoundSwitchSitsInATopCornerAndIsRemembered) {
    constexpr std::string_view SWITCH = "UI/Home/SoundButton";
    world.Step(3);
    // A small round button in the top right corner, clear of the screen's edges and of the money
    // panel above it.
    const engine::UiRect button = ScreenRect(SWITCH);
    const engine::UiRect money = ScreenRect("UI/MoneyPanel");
    EXPECT_GT(button.min.x, WIDTH / 2.0f);
    EXPECT_GT(button.min.y, HEIGHT * 0.75f);
    EXPECT_LT(button.max.x, WIDTH - 10.0f);
    EXPECT_LT(button.max.y, HEIGHT - 40.0f);
    EXPECT_LT(button.max.y, money.min.y);
    EXPECT_NEAR(button.max.x - button.min.x, button.max.y - button.min.y, 0.5f);
    const engine::Image* icon =
        engine->GetScene().FindNode("UI/Home/SoundButton/Icon")->GetComponent<engine::Image>();
    EXPECT_EQ(icon->Sprite(), "sound_on");

    Tap(SWITCH);
    EXPECT_TRUE(engine->Audio().IsMuted());
    EXPECT_EQ(icon->Sprite(), "sound_off");
    EXPECT_EQ(game::PlayerPreferences::Store().GetString(GameSounds::MUTED_KEY, ""), "1");
    EXPECT_EQ(Plays(GameSounds::TAP), 1u);
    Tap(SWITCH);
    EXPECT_FALSE(engine->Audio().IsMuted());
    EXPECT_EQ(icon->Sprite(), "sound_on");
    EXPECT_EQ(game::PlayerPreferences::Store().GetString(GameSounds::MUTED_KEY, ""), "0");
}

}  // namespace
