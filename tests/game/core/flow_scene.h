// A real engine with the game flow's objects built in code: the game manager with its five
// virtual cameras (the truck camera carries a CameraShake), a route template, optionally a
// factory with stations, and a screen canvas for the screens. The player's preferences live in a
// temporary folder. Singletons are reset around each test so that one test's managers never
// serve the next.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/input/screen.h"
#include "engine/input/scripted_finger.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "game/core/camera_shake.h"
#include "game/core/game_manager.h"
#include "game/core/player_preferences.h"
// Adding a component needs every type its fields name.
#include "game/delivery/checkpoint.h"
#include "game/delivery/citizen.h"
#include "game/delivery/crowd_controller.h"
#include "game/delivery/delivery_controller.h"
#include "game/delivery/delivery_route.h"
#include "game/delivery/traffic_car.h"
#include "game/factory/car_part_button.h"
#include "game/factory/cars_data.h"
#include "game/factory/factory_manager.h"
#include "game/factory/robotic_arm.h"
#include "game/factory/workstation.h"
#include "game/factory/workstation_visuals.h"
#include "game/ui/fader.h"
#include "game/ui/home_screen.h"
#include "game/ui/level_panel.h"
#include "game/ui/result_panel.h"
#include "game/ui/sign_posts_controller.h"
#include "game/ui/tutorial_manager.h"
#include "game/util/dollarbills_effect.h"
#include "game/util/emoji_effect.h"
#include "game/util/smoke_explosion.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/game/authored_fields.h"

namespace fixtures {

inline constexpr float FRAME = 1.0f / 60.0f;

class FlowScene {
public:
    static constexpr const char* CAMERA_NAMES[5] = {"HomeCamera", "AssemblyLineCamera",
                                                    "LoadCarsCamera", "DeliveryTruckCamera",
                                                    "SellingCarsCamera"};
    static constexpr const char* CAMERA_FIELDS[5] = {"_homeCamera", "_assemblyLineCamera",
                                                     "_loadCarsCamera", "_deliveryTruckCamera",
                                                     "_sellingCarsCamera"};

    FlowScene() {
        ResetSingletons();
        engine::Screen::Reset();
        game::PlayerPreferences::UseFile(PreferencesFile());
        AddMainCamera();
    }
    ~FlowScene() {
        engine.GetScene().DestroyAll();
        ResetSingletons();
        game::PlayerPreferences::Reset();
        engine::Screen::Reset();
    }

    std::filesystem::path PreferencesFile() const { return folder.Path() / "preferences.json"; }
    engine::Preferences& Store() { return game::PlayerPreferences::Store(); }
    // What a fresh launch reads: the store as it is on disk now.
    void Relaunch() {
        engine.GetScene().DestroyAll();
        _canvas = nullptr;
        cameras = {};
        workstations.clear();
        AddMainCamera();
        ResetSingletons();
        game::PlayerPreferences::UseFile(PreferencesFile());
    }

    void Frames(int count, float seconds = FRAME) { engine.Loop().RunFrames(count, seconds); }
    // Frames until `seconds` more have passed.
    void Advance(float seconds) { Frames(static_cast<int>(seconds / FRAME + 0.5f)); }

    // A node whose components wake only when it is activated, after their fields are set.
    engine::SceneNode& Dormant(std::string name, engine::SceneNode* parent = nullptr) {
        engine::SceneNode& node = engine.GetScene().CreateNode(std::move(name), parent);
        node.SetActive(false);
        return node;
    }

    // A factory with one station per stage, at upgrade price `upgradePrice` per level.
    game::FactoryManager& AddFactory(int64_t upgradePrice = 100) {
        engine::SceneNode& node = Dormant("Factory");
        auto& factory = node.AddComponent<game::FactoryManager>();
        const game::AssemblyLineStage stages[] = {game::AssemblyLineStage::Body,
                                                  game::AssemblyLineStage::Wheels,
                                                  game::AssemblyLineStage::Engine};
        std::vector<engine::Ref<game::Workstation>> stations;
        for (game::AssemblyLineStage stage : stages) {
            engine::SceneNode& stationNode = engine.GetScene().CreateNode("Station", &node);
            auto& station = stationNode.AddComponent<game::Workstation>();
            SetField(station, "_assemblyLineStage", stage);
            SetField(station, "_baseUpgradePrice", upgradePrice);
            stations.emplace_back(station);
        }
        SetField(factory, "_workstations", stations);
        node.SetActive(true);
        workstations = stations;
        return factory;
    }

    // The game manager with its cameras as children; `author` sets further fields before it wakes.
    template <class Author>
    game::GameManager& AddGameManager(const Author& author, int levelTemplates = 1) {
        engine::SceneNode& node = Dormant("GameManager");
        auto& manager = node.AddComponent<game::GameManager>();
        for (size_t i = 0; i < cameras.size(); ++i) {
            engine::SceneNode& cameraNode = engine.GetScene().CreateNode(CAMERA_NAMES[i], &node);
            cameras[i] = &cameraNode.AddComponent<engine::VirtualCamera>();
            SetField(manager, CAMERA_FIELDS[i], engine::Ref<engine::VirtualCamera>(cameras[i]));
        }
        cameras[3]->Node().AddComponent<game::CameraShake>();
        std::vector<engine::Ref<game::DeliveryRoute>> routes;
        for (int i = 0; i < levelTemplates; ++i) {
            auto route = std::make_unique<engine::SceneNode>("Route" + std::to_string(i));
            routes.emplace_back(route->AddComponent<game::DeliveryRoute>());
            routeTemplates.push_back(std::move(route));
        }
        SetField(manager, "_levelsTemplates", routes);
        author(manager);
        node.SetActive(true);
        return manager;
    }
    game::GameManager& AddGameManager(int levelTemplates = 1) {
        return AddGameManager([](game::GameManager&) {}, levelTemplates);
    }

    // A screen-space canvas covering the 1080 x 1920 screen.
    engine::SceneNode& Canvas() {
        if (_canvas == nullptr) {
            _canvas = &engine.GetScene().CreateNode("Canvas");
            _canvas->AddComponent<engine::RectTransform>();
            _canvas->AddComponent<engine::Canvas>();
        }
        return *_canvas;
    }
    // A rectangle with its lower-left corner at `min` (pixels) under `parent`.
    engine::SceneNode& Rect(engine::SceneNode& parent, std::string name, engine::Vec2 min,
                            engine::Vec2 size) {
        engine::SceneNode& node = engine.GetScene().CreateNode(std::move(name), &parent);
        auto& rect = node.AddComponent<engine::RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition(min);
        rect.SetSizeDelta(size);
        return node;
    }
    engine::Button& MakeButton(engine::SceneNode& parent, std::string name, engine::Vec2 min,
                               engine::Vec2 size = {300, 120}) {
        engine::SceneNode& node = Rect(parent, std::move(name), min, size);
        node.AddComponent<engine::Image>();
        return node.AddComponent<engine::Button>();
    }
    engine::TextLabel& MakeLabel(engine::SceneNode& parent, std::string name) {
        return Rect(parent, std::move(name), {0, 0}, {300, 60}).AddComponent<engine::TextLabel>();
    }

    // A finger taps `at` (pixels) through the engine's input: the press reaches the UI in the
    // first frame, the release (and so a click) in the second.
    void Tap(engine::Vec2 at) {
        engine::ScriptedFinger finger;
        finger.Tap(at);
        for (int i = 0; i < 2; ++i) {
            finger.Feed(engine.GetInput(), FRAME);
            engine.Loop().RunFrame(FRAME);
        }
    }
    // The centre of a button's last laid-out rectangle, in screen pixels.
    static engine::Vec2 CentreOf(const engine::Component& element) {
        return element.Node().GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
    void TapOn(const engine::Component& element) { Tap(CentreOf(element)); }

    // Cameras at 10, in the order of CAMERA_NAMES.
    std::vector<int> Priorities() const {
        std::vector<int> out;
        for (const engine::VirtualCamera* camera : cameras) {
            out.push_back(camera->Priority());
        }
        return out;
    }

    // The camera the live virtual camera drives (and that taps on 3D objects are cast from).
    engine::Camera& AddMainCamera() {
        engine::SceneNode& node = engine.GetScene().CreateNode("MainCamera");
        node.SetTag(std::string(engine::Camera::MAIN_CAMERA_TAG));
        return node.AddComponent<engine::Camera>();
    }

    static void ResetSingletons() {
        game::GameManager::ResetInstance();
        game::FactoryManager::ResetInstance();
        game::TutorialManager::ResetInstance();
        game::Fader::ResetInstance();
    }

    // Declared first: removed last, after the engine and its scene are gone.
    TempFolder folder;
    std::vector<std::unique_ptr<engine::SceneNode>> routeTemplates;
    engine::Engine engine;
    std::array<engine::VirtualCamera*, 5> cameras{};
    std::vector<engine::Ref<game::Workstation>> workstations;

private:
    engine::SceneNode* _canvas = nullptr;
};

}  // namespace fixtures
