// The authored game scene in a real engine, played the way a player plays it: fingers tap the
// screen where the buttons, the stations and the part buttons are drawn, and swipe while the truck
// drives. Chance is seeded, so a run repeats. Every record the game stores is collected in order,
// and every change of gameplay state and live camera is logged with its time, for the tests to
// check against the story of a level.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/asset_name_checks.h"
#include "app/field_peek.h"
#include "app/save_location.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/guid.h"
#include "engine/core/random.h"
#include "engine/input/screen.h"
#include "engine/input/scripted_finger.h"
#include "engine/platform/preferences.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_components.h"
#include "engine/ui/button.h"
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
#include "game/delivery/traffic_car.h"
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

namespace fixtures {

class GameSceneTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr int WIDTH = 540;
    static constexpr int HEIGHT = 960;
    static constexpr uint64_t SEED = 20261224u;

    // One entry of the log of the game's progress: the state and the live camera after a frame.
    struct Moment {
        game::GameplayState state;
        std::string camera;
        double at;
    };

    static std::filesystem::path GameScene() {
        return std::filesystem::path(CARFACTORY_ASSETS_DIR) / "scenes/game.json";
    }
    // The record as the game writes it.
    static std::string Record(int level, int64_t money, const std::string& workstations,
                              bool finishedTutorial) {
        return "{\"currentLevel\":" + std::to_string(level) +
               ",\"moneyAmount\":" + std::to_string(money) + ",\"workstationLevels\":[" +
               workstations + "],\"hasFinishedTutorial\":" + (finishedTutorial ? "true" : "false") +
               "}";
    }

    void SetUp() override {
        // Every random choice (traffic, lanes, citizens) comes from identifiers, which the
        // randomizer reseeds from on each draw: seed them so that every run plays the same.
        engine::Guid::SetDeterministicSeed(SEED);
        engine::Random::Shared().Seed(static_cast<uint32_t>(SEED));
        engine::Screen::SetSize(WIDTH, HEIGHT);
    }
    void TearDown() override {
        Quit();
        engine::Screen::Reset();
        engine::Guid::SetDeterministicSeed(std::nullopt);
    }

    std::filesystem::path SaveFile() const { return folder.Path() / "preferences.json"; }
    // Puts `value` under `key` in the preferences file, as an earlier run of the game left it.
    void Store(std::string_view key, const std::string& value) const {
        engine::Preferences(SaveFile()).SetString(key, value);
    }
    std::optional<std::string> Stored(std::string_view key) const {
        return engine::Preferences(SaveFile()).GetString(key);
    }

    // Starts the game on the preferences file, as a launch does, and runs its first frames.
    void Launch(const std::filesystem::path& scene = GameScene()) {
        // As a run given --save does.
        app::SaveLocation::Use(SaveFile());
        engine = std::make_unique<engine::Engine>(CARFACTORY_ASSETS_DIR);
        engine->Ui().SetScreenSize(engine::Vec2(WIDTH, HEIGHT));
        engine::RegisterEngineComponents(engine->Registry());
        game::RegisterGameComponents(engine->Registry());
        app::AssetNameChecks::Install(*engine, CARFACTORY_ASSETS_DIR);
        const engine::LoadResult loaded = engine->LoadScene(scene);
        ASSERT_TRUE(loaded.ok) << loaded.error;
        _lastSave = game::PlayerPreferences::Store().GetString(game::GameManager::SAVE_KEY);
        // A money change is raised between the two saves of an upgrade: what is stored then is
        // the first of them.
        Game().Money()->OnCurrencyAmountChanged.SubscribeUnowned([this](int64_t) { NoteSave(); });
        Frames(2);
    }

    // The game closes; the next Launch starts it afresh on the same preferences file.
    void Quit() {
        fingers.clear();
        beforeFrame = nullptr;
        // The money account, and with it the save watch, goes with the scene.
        engine.reset();
        game::GameManager::ResetInstance();
        game::FactoryManager::ResetInstance();
        game::TutorialManager::ResetInstance();
        game::Fader::ResetInstance();
        app::SaveLocation::Release();
        saves.clear();
        moments.clear();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            if (beforeFrame) {
                beforeFrame();
            }
            for (engine::ScriptedFinger& finger : fingers) {
                finger.Feed(engine->GetInput(), FRAME);
            }
            engine->Loop().RunFrame(FRAME);
            NoteSave();
            NoteMoment();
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
    void RunFor(float seconds) { Frames(static_cast<int>(std::lround(seconds / FRAME))); }
    double Now() const { return engine->GetTime().UnscaledTimeSinceStart(); }

    engine::SceneNode& Node(std::string_view path) const {
        engine::SceneNode* node = engine->GetScene().FindNode(path);
        EXPECT_NE(node, nullptr) << path;
        return node != nullptr ? *node : engine->GetScene().Root(0);
    }
    bool Active(std::string_view path) const { return Node(path).ActiveInHierarchy(); }
    std::string Text(std::string_view path) const {
        return Node(path).GetComponent<engine::TextLabel>()->Text();
    }
    engine::Button& ButtonAt(std::string_view path) const {
        return *Node(path).GetComponent<engine::Button>();
    }
    engine::Vec2 ScreenCentreOf(std::string_view uiPath) const {
        return Node(uiPath).GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
    engine::Vec2 ScreenPointOf(engine::Vec3 world) const {
        const engine::Vec3 point =
            engine::Camera::Main()->WorldToScreenPoint(world, engine::Vec2(WIDTH, HEIGHT));
        return {point.x, point.y};
    }
    engine::Vec2 ScreenPointOf(std::string_view worldPath) const {
        return ScreenPointOf(Node(worldPath).Position());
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
    void TapStation(std::string_view station) {
        Tap(ScreenPointOf("Factory/" + std::string(station) + "/Housing"));
    }
    // A finger goes down at `from` and slides to `to` over `seconds`; frames are left to the
    // caller.
    engine::ScriptedFinger& Swipe(engine::Vec2 from, engine::Vec2 to, float seconds) {
        fingers.emplace_back(static_cast<int>(fingers.size()) + 1);
        fingers.back().Swipe(from, to, seconds);
        return fingers.back();
    }

    game::GameManager& Game() const { return *game::GameManager::Instance(); }
    game::FactoryManager& Factory() const { return *game::FactoryManager::Instance(); }
    game::TutorialManager& Tutorial() const { return *game::TutorialManager::Instance(); }
    game::DeliveryTruck& Truck() const {
        return *Node("Delivery").GetComponent<game::DeliveryController>()->Truck();
    }
    game::Workstation& Station(std::string_view station) const {
        return *Node("Factory/" + std::string(station)).GetComponent<game::Workstation>();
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
    // The traffic cars on the road now.
    std::vector<game::TrafficCar*> Traffic() const {
        std::vector<game::TrafficCar*> cars;
        engine->GetScene().FindAll(cars);
        std::erase_if(cars, [](const game::TrafficCar* car) {
            return !car->Node().ActiveInHierarchy() || !car->IsDriving();
        });
        return cars;
    }
    // What a virtual camera of the scene follows, or null.
    engine::SceneNode* FollowOf(std::string_view camera) const {
        auto* follow = app::FieldPeek::Find<engine::Ref<engine::SceneNode>>(
            *Node(camera).GetComponent<engine::VirtualCamera>(), "follow");
        return follow != nullptr ? follow->Get() : nullptr;
    }

    // Play and a part at every station, the load driven onto the truck, up to the moment the
    // start-delivery button shows.
    void BuildALoad(int body, int wheels, int engineIndex, size_t cars) {
        ASSERT_EQ(Game().GameplayState(), game::GameplayState::Home);
        TapButton("UI/Home/PlayButton");
        ASSERT_EQ(Game().GameplayState(), game::GameplayState::Assembling);
        EXPECT_FALSE(Active("UI/Home"));
        ASSERT_TRUE(
            WaitUntil([&] { return Node("Factory/RawChassis").Position().x > -8.05f; }, 3.0f))
            << "the chassis reaches the body station";
        TapPart("BodyStation", body);
        ASSERT_TRUE(WaitUntil([&] { return CarWaitsAt(0.0f); }, 8.0f))
            << "the body is mounted and the car rides to the wheels station";
        EXPECT_EQ(Factory().CurrentCar()->GetBodyType(), static_cast<game::BodyType>(body));
        EXPECT_EQ(CarsOnTheLine(), 1u) << "one body mounted, one car made";
        TapPart("WheelsStation", wheels);
        ASSERT_TRUE(WaitUntil([&] { return CarWaitsAt(8.0f); }, 8.0f))
            << "both wheel arms mount and the car rides to the engine station";
        EXPECT_EQ(Factory().CurrentCar()->WheelsAnimations().size(), 4u);
        TapPart("EngineStation", engineIndex);
        ASSERT_TRUE(WaitUntil([&] { return Active("UI/StartDelivery/Button"); }, 30.0f))
            << "the engine is mounted, the load rides up the ramp and the button shows";
        EXPECT_EQ(Game().GameplayState(), game::GameplayState::DeliveryCars);
        EXPECT_EQ(Truck().TransportedCars().size(), cars);
    }
    // The start-delivery button is tapped and the truck drives to the end of the route; true
    // when the cars are sold (the success panel), false on the fail panel.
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
    // Runs before each frame's fingers are fed (a test's own player).
    std::function<void()> beforeFrame;
    // Every record the game stored during the run, in order.
    std::vector<std::string> saves;
    // Every change of gameplay state or live camera, in order.
    std::vector<Moment> moments;

private:
    void NoteSave() {
        std::optional<std::string> now =
            game::PlayerPreferences::Store().GetString(game::GameManager::SAVE_KEY);
        if (now && now != _lastSave) {
            saves.push_back(*now);
        }
        _lastSave = std::move(now);
    }
    void NoteMoment() {
        const engine::VirtualCamera* live = engine->Cameras().LiveCamera();
        Moment now{Game().GameplayState(), live != nullptr ? live->Node().Name() : "", Now()};
        if (moments.empty() || moments.back().state != now.state ||
            moments.back().camera != now.camera) {
            moments.push_back(std::move(now));
        }
    }

    std::optional<std::string> _lastSave;
};

}  // namespace fixtures
