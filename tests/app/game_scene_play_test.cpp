// The authored game scene played the way a player plays it: fingers tap the screen where the
// buttons and the part buttons are drawn. A new player's first level runs from Play through the
// three stations, the loading and the drive to the sale, Continue and the tutorial's upgrade, and
// the second level loads five cars; a truck wrecked on the way (the one reach into the game: the
// hit traffic would give) shows the fail panel, and Retry drives the same load again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "app/asset_name_checks.h"
#include "engine/camera/camera.h"
#include "engine/core/guid.h"
#include "engine/core/random.h"
#include "engine/input/screen.h"
#include "engine/input/scripted_finger.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_components.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "game/core/game_components.h"
#include "game/core/game_manager.h"
#include "game/core/money.h"
#include "game/core/player_preferences.h"
#include "game/delivery/citizen.h"
#include "game/delivery/crowd_controller.h"
#include "game/delivery/delivery_controller.h"
#include "game/delivery/delivery_route.h"
#include "game/delivery/delivery_truck.h"
#include "game/factory/car.h"
#include "game/factory/cars_data.h"
#include "game/factory/factory_manager.h"
#include "game/factory/workstation.h"
#include "game/ui/fader.h"
#include "game/ui/home_screen.h"
#include "game/ui/level_panel.h"
#include "game/ui/result_panel.h"
#include "game/ui/tutorial_manager.h"
#include "game/util/dollarbills_effect.h"
#include "game/util/emoji_effect.h"
#include "game/util/smoke_explosion.h"
#include "tests/fixtures/temp_folder.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

class GameScenePlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::PlayerPreferences::UseFile(folder.Path() / "preferences.json");
        engine::Random::Shared().Seed(20261224u);
        // The game's chances come from fresh identifiers too: seeded, every run plays the same.
        engine::Guid::SetDeterministicSeed(20261224u);
        engine::Screen::SetSize(WIDTH, HEIGHT);
        engine = std::make_unique<engine::Engine>(CARFACTORY_ASSETS_DIR);
        engine->Ui().SetScreenSize(engine::Vec2(WIDTH, HEIGHT));
        engine::RegisterEngineComponents(engine->Registry());
        game::RegisterGameComponents(engine->Registry());
        app::AssetNameChecks::Install(*engine, CARFACTORY_ASSETS_DIR);
        const engine::LoadResult loaded =
            engine->LoadScene(std::filesystem::path(CARFACTORY_ASSETS_DIR) / "scenes/game.json");
        ASSERT_TRUE(loaded.ok) << loaded.error;
        Frames(2);
    }
    void TearDown() override {
        fingers.clear();
        engine.reset();
        engine::Guid::SetDeterministicSeed(std::nullopt);
        game::GameManager::ResetInstance();
        game::FactoryManager::ResetInstance();
        game::TutorialManager::ResetInstance();
        game::Fader::ResetInstance();
        game::PlayerPreferences::Reset();
        engine::Screen::Reset();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            for (engine::ScriptedFinger& finger : fingers) {
                finger.Feed(engine->GetInput(), FRAME);
            }
            engine->Loop().RunFrame(FRAME);
        }
    }
    // Runs frames until `done` holds, for at most `seconds` of game time.
    bool WaitUntil(const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / FRAME); ++frame) {
            if (done()) {
                return true;
            }
            Frames(1);
        }
        return done();
    }

    engine::SceneNode& Node(std::string_view path) const {
        engine::SceneNode* node = engine->GetScene().FindNode(path);
        EXPECT_NE(node, nullptr) << path;
        return node != nullptr ? *node : engine->GetScene().Root(0);
    }
    bool Active(std::string_view path) const { return Node(path).ActiveInHierarchy(); }
    std::string Text(std::string_view path) const {
        return Node(path).GetComponent<engine::TextLabel>()->Text();
    }
    engine::Vec2 ScreenCentreOf(std::string_view uiPath) const {
        return Node(uiPath).GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
    engine::Vec2 ScreenPointOf(std::string_view worldPath) const {
        const engine::Vec3 point = engine::Camera::Main()->WorldToScreenPoint(
            Node(worldPath).Position(), engine::Vec2(WIDTH, HEIGHT));
        return {point.x, point.y};
    }
    // A finger taps the screen; the tap lands within the next two frames.
    void Tap(engine::Vec2 at) {
        fingers.emplace_back(static_cast<int>(fingers.size()) + 1);
        fingers.back().Tap(at);
        Frames(2);
    }
    void TapButton(std::string_view uiPath) { Tap(ScreenCentreOf(uiPath)); }
    void TapPart(std::string_view station, int part) {
        Tap(ScreenPointOf("Factory/" + std::string(station) + "/Buttons/Part" +
                          std::to_string(part) + "/Cap"));
    }

    game::GameManager& Game() const { return *game::GameManager::Instance(); }
    game::FactoryManager& Factory() const { return *game::FactoryManager::Instance(); }
    game::DeliveryTruck& Truck() const {
        return *Node("Delivery").GetComponent<game::DeliveryController>()->Truck();
    }
    // The car being built stands still at the station at x.
    bool CarWaitsAt(float x) const {
        const game::Car* car = Factory().CurrentCar().Get();
        return car != nullptr && !Factory().IsTransporting() &&
               std::abs(car->Node().Position().x - x) < 0.05f;
    }

    // Cars standing on the assembly line, from the warehouse to the engine station.
    size_t CarsOnTheLine() const {
        std::vector<game::Car*> cars;
        engine->GetScene().FindAll(cars);
        return std::count_if(cars.begin(), cars.end(), [](const game::Car* car) {
            const engine::Vec3 at = car->Node().Position();
            return at.x > -17.0f && at.x < 12.0f && std::abs(at.z) < 2.0f;
        });
    }

    // Play, a part at every station, and the load driven onto the truck, up to the moment the
    // start-delivery button shows. A new player's tutorial points the way all along.
    void BuildALoad(int body, int wheels, int engineIndex, size_t cars) {
        const bool tutorial = !Game().HasCompletedTutorial();
        ASSERT_EQ(Game().GameplayState(), game::GameplayState::Home);
        TapButton("UI/Home/PlayButton");
        ASSERT_EQ(Game().GameplayState(), game::GameplayState::Assembling);
        EXPECT_FALSE(Active("UI/Home"));
        ASSERT_TRUE(
            WaitUntil([&] { return Node("Factory/RawChassis").Position().x > -8.05f; }, 3.0f))
            << "the chassis reaches the body station";
        EXPECT_EQ(Active("TutorialManager/Pointer3D"), tutorial);
        if (tutorial) {
            EXPECT_LT(
                glm::distance(Node("TutorialManager/Pointer3D").Position(),
                              Node("Factory/BodyStation/Buttons/Part1/Cap/PointerSpot").Position()),
                0.01f);
        }

        TapPart("BodyStation", body);
        ASSERT_TRUE(WaitUntil([&] { return CarWaitsAt(0.0f); }, 8.0f))
            << "the body is mounted and the car rides to the wheels station";
        EXPECT_EQ(Factory().CurrentCar()->GetBodyType(), static_cast<game::BodyType>(body));
        EXPECT_EQ(CarsOnTheLine(), 1u) << "one body mounted, one car made";
        if (tutorial) {
            EXPECT_EQ(game::TutorialManager::Instance()->CurrentStep(), 1);
        }

        TapPart("WheelsStation", wheels);
        ASSERT_TRUE(WaitUntil([&] { return CarWaitsAt(8.0f); }, 8.0f))
            << "both wheel arms mount and the car rides to the engine station";
        EXPECT_EQ(Factory().CurrentCar()->WheelsAnimations().size(), 4u);

        TapPart("EngineStation", engineIndex);
        ASSERT_TRUE(WaitUntil([&] { return Active("UI/StartDelivery/Button"); }, 30.0f))
            << "the engine is mounted, the load rides up the ramp and the button shows";
        EXPECT_EQ(Game().GameplayState(), game::GameplayState::DeliveryCars);
        EXPECT_EQ(Truck().TransportedCars().size(), cars);
        if (tutorial) {
            // The tutorial's screen pointer sits on the start-delivery button.
            EXPECT_EQ(game::TutorialManager::Instance()->CurrentStep(), 3);
            Frames(1);
            EXPECT_TRUE(Active("UI/Tutorial/Pointer"));
            EXPECT_LT(glm::distance(ScreenCentreOf("UI/Tutorial/Pointer"),
                                    ScreenCentreOf("UI/StartDelivery/Button")),
                      1.0f);
        }
    }
    // The truck drives the route by itself; true when the cars were sold.
    bool Deliver() {
        TapButton("UI/StartDelivery/Button");
        EXPECT_TRUE(Truck().IsDriving());
        EXPECT_TRUE(WaitUntil([&] { return Active("UI/ResultPanel"); }, 60.0f))
            << "the truck reaches the end of the route";
        return Active("UI/ResultPanel/Results/Success");
    }

    fixtures::TempFolder folder;
    std::unique_ptr<engine::Engine> engine;
    std::list<engine::ScriptedFinger> fingers;
};

TEST_F(GameScenePlayTest, ANewPlayersFirstLevelsAreBuiltDeliveredSoldAndSpentByTapsAlone) {
    EXPECT_EQ(Text("UI/LevelPanel/Label"), "Level 1");
    EXPECT_TRUE(Active("UI/Home/PlayButton"));
    BuildALoad(1, 2, 0, 3);
    ASSERT_TRUE(Deliver()) << "damage " << Truck().Damage();
    EXPECT_TRUE(Active("UI/Tutorial/SwipeHint"));
    EXPECT_FALSE(Active("UI/ResultPanel/Results/Fail"));
    const int64_t income = Truck().GetTotalIncome();
    EXPECT_GT(income, 0);

    ASSERT_TRUE(WaitUntil([&] { return Active("UI/ResultPanel/ContinueButton"); }, 3.0f));
    TapButton("UI/ResultPanel/ContinueButton");
    ASSERT_TRUE(WaitUntil([&] { return Game().Money()->CurrencyAmount() == income; }, 3.0f))
        << "the income is added when its count ends";
    EXPECT_EQ(Game().GameplayState(), game::GameplayState::Home);
    EXPECT_EQ(Text("UI/LevelPanel/Label"), "Level 2");
    EXPECT_EQ(Text("UI/MoneyPanel/Value"), "$" + std::to_string(income));
    ASSERT_TRUE(WaitUntil([&] { return !Active("Fader"); }, 3.0f)) << "the screen clears again";

    // Back home the tutorial points at the body station; a tap on it offers its upgrade.
    EXPECT_EQ(game::TutorialManager::Instance()->CurrentStep(), 4);
    Tap(ScreenPointOf("Factory/BodyStation/Housing"));
    ASSERT_TRUE(Active("UI/Home/Upgrade/Button"));
    EXPECT_EQ(Text("UI/Home/Upgrade/Button/Caption"), "Upgrade Body");
    auto& body = *Node("Factory/BodyStation").GetComponent<game::Workstation>();
    const int64_t cost = body.GetUpgradeCost();
    ASSERT_GE(income, cost) << "the first upgrade is affordable after a level";
    TapButton("UI/Home/Upgrade/Button");
    EXPECT_EQ(body.CurrentLevel(), 2);
    EXPECT_EQ(Game().Money()->CurrencyAmount(), income - cost);
    EXPECT_TRUE(Game().HasCompletedTutorial());
    EXPECT_TRUE(Active("Factory/BodyStation/Visuals/Level_2"));

    // The second level, with the arms' clips now those of the last body, loads five cars.
    BuildALoad(0, 0, 2, 5);
    EXPECT_TRUE(Deliver()) << "damage " << Truck().Damage();
}

TEST_F(GameScenePlayTest, AWreckedLoadShowsTheFailPanelAndRetryDrivesItAgain) {
    BuildALoad(2, 1, 1, 3);
    TapButton("UI/StartDelivery/Button");
    // A hard hit on the way, as traffic gives.
    Truck().DamageTruck(game::DeliveryTruck::MAX_DAMAGE_AMOUNT);
    ASSERT_TRUE(WaitUntil([&] { return Active("UI/ResultPanel"); }, 60.0f));
    EXPECT_TRUE(Active("UI/ResultPanel/Results/Fail"));
    EXPECT_FALSE(Active("UI/ResultPanel/Results/Success"));
    EXPECT_FALSE(Active("UI/ResultPanel/ContinueButton"));
    ASSERT_TRUE(Active("UI/ResultPanel/RestartButton"));

    TapButton("UI/ResultPanel/RestartButton");
    EXPECT_FALSE(Active("UI/ResultPanel"));
    ASSERT_TRUE(WaitUntil([&] { return Truck().IsDriving(); }, 3.0f))
        << "the same load drives again from the start";
    EXPECT_LT(Truck().Damage(), game::DeliveryTruck::MAX_DAMAGE_AMOUNT);
    EXPECT_EQ(Truck().TransportedCars().size(), 3u);
    EXPECT_EQ(Text("UI/LevelPanel/Label"), "Level 1");
}

}  // namespace
