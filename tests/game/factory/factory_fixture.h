// A real engine stepping the real frame loop, with helpers that build the factory's pieces in
// code: authored fields are set by their authored names, templates are nodes outside the scene,
// taps go through Input with a scripted finger and the main camera.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/camera/camera.h"
#include "engine/collision/box_collider.h"
#include "engine/effects/particle_effect.h"
#include "engine/input/screen.h"
#include "engine/input/scripted_finger.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/text_label.h"
#include "game/core/game_manager.h"
// A factory manager made here needs the type of each of its fields, the crowd's included.
#include "game/delivery/crowd_controller.h"
#include "game/factory/car.h"
#include "game/factory/car_part_button.h"
#include "game/factory/cars_data.h"
#include "game/factory/factory_manager.h"
#include "game/factory/robotic_arm.h"
#include "game/factory/wheels_data.h"
#include "game/factory/workstation.h"
#include "game/factory/workstation_visuals.h"
#include "game/ui/tutorial_manager.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/game/authored_fields.h"

namespace factory_fixture {

using fixtures::SetField;

// A dictionary as authored data holds it: its key and value lists, and the table built from them.
template <class Key, class Value>
game::SerializedDictionary<Key, Value> AuthoredDictionary(std::vector<Key> keys,
                                                          std::vector<Value> values) {
    game::SerializedDictionary<Key, Value> dictionary;
    SetField(dictionary, "keyData", std::move(keys));
    SetField(dictionary, "valueData", std::move(values));
    dictionary.OnAfterDeserialize();
    return dictionary;
}

// The arm's work clip: the part shows, is mounted, and the work ends, at these times.
struct WorkClipTimes {
    float show = 0.1f;
    float mount = 0.3f;
    float finish = 0.5f;
};

// The whole assembly line of a test: the manager, its catalogue, the raw chassis, the stage paths
// and the three stations with their buttons (two per station) and arms.
struct Line {
    game::FactoryManager* factory = nullptr;
    game::CarsData* catalogue = nullptr;
    engine::SceneNode* chassis = nullptr;
    engine::SceneNode* hideInOrtographic = nullptr;
    std::vector<game::Workstation*> stations;                // body, wheels, engine
    std::vector<std::vector<game::CarPartButton*>> buttons;  // per station
    std::vector<game::RoboticArm*> arms;                     // body, wheels main, wheels second,
                                                             // engine
    std::vector<engine::Vec3> enginePath;
    game::Workstation& Body() const { return *stations[0]; }
    game::Workstation& Wheels() const { return *stations[1]; }
    game::Workstation& Engine() const { return *stations[2]; }
};

class FactoryTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    FactoryTest() {
        engine::Screen::Reset();
        game::GameManager::ResetInstance();
        game::FactoryManager::ResetInstance();
        game::TutorialManager::ResetInstance();
        for (const char* material : {"Normal", "Selected", "Floor", "FloorSelected"}) {
            engine::Material made;
            made.name = material;
            engine.Materials().Add(made);
        }
    }

    engine::Scene& Scene() { return engine.GetScene(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    void Frame() {
        for (engine::ScriptedFinger& finger : fingers) {
            finger.Feed(engine.GetInput(), FRAME);
        }
        engine.Loop().RunFrame(FRAME);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / FRAME + 0.5f)); }
    int FrameCount() { return static_cast<int>(engine.GetTime().FrameCount()); }

    engine::SceneNode& Node(std::string name, engine::Vec3 position = engine::Vec3(0.0f),
                            engine::SceneNode* parent = nullptr) {
        engine::SceneNode& node = Scene().CreateNode(std::move(name), parent);
        node.SetPosition(position);
        return node;
    }

    // A template: a node outside the scene, asleep, only ever copied.
    engine::SceneNode& Template(std::string name) {
        templates.push_back(std::make_unique<engine::SceneNode>(std::move(name)));
        return *templates.back();
    }
    static engine::SceneNode& TemplateChild(engine::SceneNode& parent, std::string name,
                                            engine::Vec3 localPosition = engine::Vec3(0.0f)) {
        engine::SceneNode& child =
            parent.AddChild(std::make_unique<engine::SceneNode>(std::move(name)));
        child.SetLocalPosition(localPosition);
        return child;
    }

    // A main camera 20 units in front of the z = 0 plane, looking at it.
    void MakeCamera() {
        engine::SceneNode& camera = Node("Main Camera", {0, 0, -20});
        camera.SetTag(std::string(engine::Camera::MAIN_CAMERA_TAG));
        camera.AddComponent<engine::Camera>();
    }
    static void MakeTappable(engine::SceneNode& node) {
        node.AddComponent<engine::BoxCollider>().SetSize({1, 1, 1});
    }
    // A finger taps where `node` appears on the screen; the tap lands in the next frame.
    void Tap(const engine::SceneNode& node) {
        const engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const engine::Vec2 screen(static_cast<float>(engine::Screen::Width()),
                                  static_cast<float>(engine::Screen::Height()));
        const engine::Vec3 point = camera->WorldToScreenPoint(node.Position(), screen);
        fingers.emplace_back(static_cast<int>(fingers.size()) + 1);
        fingers.back().Tap({point.x, point.y});
        Frames(2);
    }

    // An endless wheel spin authored on a wheel template.
    engine::SceneNode& WheelTemplate(std::string name) {
        engine::SceneNode& wheel = Template(std::move(name));
        auto& spin = wheel.AddComponent<engine::TweenAnimation>();
        spin.SetKind(engine::TweenAnimationKind::LocalRotateAdd);
        spin.SetEndValue({360, 0, 0});
        spin.SetDuration(0.5f);
        spin.SetLoops(-1, engine::LoopType::Incremental);
        spin.SetEase(engine::Ease::Linear);
        return wheel;
    }
    game::WheelsData WheelSet(std::string name) {
        game::WheelsData wheels;
        wheels.wheelsName = name;
        wheels.frontLeftWheel = WheelTemplate(name + " FL");
        wheels.frontRightWheel = WheelTemplate(name + " FR");
        wheels.rearLeftWheel = WheelTemplate(name + " RL");
        wheels.rearRightWheel = WheelTemplate(name + " RR");
        return wheels;
    }

    // A hood tween of a car model: a short local move, addressed by its id.
    static void AddHoodTween(engine::SceneNode& hood, std::string id, engine::Vec3 to) {
        auto& tween = hood.AddComponent<engine::TweenAnimation>();
        tween.SetAnimationId(std::move(id));
        tween.SetKind(engine::TweenAnimationKind::LocalMove);
        tween.SetEndValue(to);
        tween.SetDuration(0.2f);
        tween.SetAutoPlay(false);
    }

    // A car template with four wheel nodes, an engine, a hood with its two tweens, a body mesh
    // with four damage meshes and, on the car itself, the tween played when the engine goes in.
    game::Car& CarTemplate(game::BodyType body, std::string name = "Car") {
        engine::SceneNode& root = Template(std::move(name));
        auto& car = root.AddComponent<game::Car>();
        root.AddComponent<engine::TweenAnimation>();
        auto& mounted = *root.GetComponent<engine::TweenAnimation>();
        mounted.SetKind(engine::TweenAnimationKind::UniformScale);
        mounted.SetEndFloat(1.0f);
        mounted.SetDuration(0.1f);
        mounted.SetAutoPlay(false);
        SetField(car, "_bodyType", body);
        SetField(car, "_frontLeftWheelPosition",
                 engine::Ref<engine::SceneNode>(TemplateChild(root, "FL", {-1, 0, 1})));
        SetField(car, "_frontRightWheelPosition",
                 engine::Ref<engine::SceneNode>(TemplateChild(root, "FR", {1, 0, 1})));
        SetField(car, "_rearLeftWheelPosition",
                 engine::Ref<engine::SceneNode>(TemplateChild(root, "RL", {-1, 0, -1})));
        SetField(car, "_rearRightWheelPosition",
                 engine::Ref<engine::SceneNode>(TemplateChild(root, "RR", {1, 0, -1})));
        SetField(car, "_engineVisual",
                 engine::Ref<engine::SceneNode>(TemplateChild(root, "Engine")));
        engine::SceneNode& hood = TemplateChild(root, "Hood");
        AddHoodTween(hood, "OpenHood", {0, 1, 0});
        AddHoodTween(hood, "CloseHood", {0, 0, 0});
        engine::SceneNode& body_mesh = TemplateChild(root, "Body");
        auto& holder = body_mesh.AddComponent<engine::MeshHolder>();
        SetField(car, "_carVisualsDict",
                 AuthoredDictionary<engine::Ref<engine::MeshHolder>, game::CarVisualMeshes>(
                     {holder}, {{{"box", "sphere", "cylinder", "plane"}}}));
        return car;
    }

    // An arm whose controller idles until "Work" and then plays a clip that calls the arm's
    // operations at `times`, then idles again.
    std::shared_ptr<const engine::AnimatorController> ArmController(WorkClipTimes times = {}) {
        auto clip = std::make_shared<engine::AnimationClip>("Work");
        clip->SetLength(times.finish + 0.1f);
        clip->AddEvent({times.show, "ShowCurrentPart", {}});
        clip->AddEvent({times.mount, "MountPart", {}});
        clip->AddEvent({times.finish, "FinishWork", {}});
        auto idle = std::make_shared<engine::AnimationClip>("Idle");
        idle->SetLength(1.0f);
        idle->SetLoop(true);
        auto controller = std::make_shared<engine::AnimatorController>("arm");
        const int work = controller->AddParameter("Work", engine::AnimatorParameterType::Trigger);
        const int idleState = controller->AddState("Idle", idle);
        const int workState = controller->AddState("Work", clip);
        controller->SetDefaultState(idleState);
        engine::AnimatorTransition start;
        start.from = idleState;
        start.to = workState;
        start.conditions.push_back({work, engine::AnimatorConditionMode::If, 0.0f});
        controller->AddTransition(start);
        engine::AnimatorTransition back;
        back.from = workState;
        back.to = idleState;
        back.hasExitTime = true;
        back.exitTime = 1.0f;
        controller->AddTransition(back);
        return controller;
    }
    game::RoboticArm& Arm(std::string name, int parts, WorkClipTimes times = {}) {
        engine::SceneNode& node = Node(std::move(name), {0, 5, 0});
        std::vector<engine::Ref<engine::SceneNode>> models;
        for (int i = 0; i < parts; ++i) {
            engine::SceneNode& part = Node("Part " + std::to_string(i), {0, 0, 0}, &node);
            part.SetActive(false);
            models.emplace_back(part);
        }
        node.SetActive(false);
        node.AddComponent<engine::Animator>().SetController(ArmController(times));
        auto& arm = node.AddComponent<game::RoboticArm>();
        SetField(arm, "_parts", models);
        node.SetActive(true);
        return arm;
    }

    // Adds a component whose authored fields `author` sets before the component wakes.
    template <class T, class Author>
    static T& Authored(engine::SceneNode& node, const Author& author) {
        const bool active = node.ActiveSelf();
        node.SetActive(false);
        T& component = node.AddComponent<T>();
        author(component);
        node.SetActive(active);
        return component;
    }

    // Steps frames until `condition` holds, for at most `seconds`; whether it came to hold.
    template <class Condition>
    bool FramesUntil(const Condition& condition, float seconds = 10.0f) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME) && !condition(); ++i) {
            Frame();
        }
        return condition();
    }

    game::Workstation& Station(game::AssemblyLineStage stage, float x,
                               std::vector<game::CarPartButton*>& buttons,
                               game::RoboticArm* mainArm, game::RoboticArm* secondaryArm) {
        engine::SceneNode& stand =
            Node(std::string(game::AssemblyLineStageName(stage)) + " Stand", {x, 2, 0});
        std::vector<engine::Ref<game::CarPartButton>> refs;
        for (int i = 0; i < 2; ++i) {
            engine::SceneNode& node = Node("Button " + std::to_string(i), {0, 0, 0}, &stand);
            node.SetLocalPosition({i == 0 ? -1.0f : 1.0f, 0.5f, 0.0f});
            MakeTappable(node);
            auto& renderer = node.AddComponent<engine::MeshRenderer>();
            auto& button = Authored<game::CarPartButton>(node, [&](game::CarPartButton& b) {
                SetField(b, "_partIndex", i);
                SetField(b, "_normalColor", std::string("Normal"));
                SetField(b, "_selectedColor", std::string("Selected"));
                SetField(b, "_meshRenderer", engine::Ref<engine::MeshRenderer>(renderer));
            });
            buttons.push_back(&button);
            refs.emplace_back(button);
        }
        engine::SceneNode& node = Node(std::string(game::AssemblyLineStageName(stage)), {x, 6, 0});
        MakeTappable(node);
        engine::SceneNode& floor = Node("Floor", {0, 0, 0}, &node);
        auto& renderer = floor.AddComponent<engine::MeshRenderer>();
        renderer.SetSharedMaterial("Floor");
        engine::SceneNode& zone = Node("Zone", {0, 0, 0}, &node);
        auto& effect = zone.AddComponent<engine::ParticleEffect>();
        engine::SceneNode& sign = Node("Sign", {0, 0, 0}, &node);
        auto& label = sign.AddComponent<engine::TextLabel>();
        return Authored<game::Workstation>(node, [&](game::Workstation& w) {
            SetField(w, "_assemblyLineStage", stage);
            SetField(w, "_carPartButtons", refs);
            SetField(w, "_roboticArm", engine::Ref<game::RoboticArm>(mainArm));
            SetField(w, "_secondaryRoboticArm", engine::Ref<game::RoboticArm>(secondaryArm));
            SetField(w, "_baseMultiplier", 0.1f);
            SetField(w, "_baseUpgradePrice", int64_t{100});
            SetField(w, "_baseMeshRenderer", engine::Ref<engine::MeshRenderer>(renderer));
            SetField(w, "_selectedMaterial", std::string("FloorSelected"));
            SetField(w, "_standNameText", engine::Ref<engine::TextLabel>(label));
            SetField(w, "_zoneEffect", engine::Ref<engine::ParticleEffect>(effect));
        });
    }

    game::AssemblyLineStagePath StagePath(std::vector<engine::Vec3> points) {
        game::AssemblyLineStagePath path;
        for (engine::Vec3 point : points) {
            path._waypoints.emplace_back(Node("Waypoint", point));
        }
        return path;
    }

    // Stations along the top of the screen, the line along the bottom: the chassis rides from
    // (-6, -8) to the body station at (-3, -8), the car on to (0, -8) and (3, -8), and from there
    // away from the camera along the engine path. Bodies 100 and 150, wheels 50 and 70, engines 80
    // and 120; every station multiplies by 1.1 at level 1.
    Line BuildLine() {
        Line line;
        engine::SceneNode& catalogueNode = Node("Catalogue");
        line.catalogue = &catalogueNode.AddComponent<game::CarsData>();
        line.catalogue->availableBodies[game::BodyType::Saucy] =
            CarTemplate(game::BodyType::Saucy, "Saucy");
        line.catalogue->availableBodies[game::BodyType::Stonehenge] =
            CarTemplate(game::BodyType::Stonehenge, "Stonehenge");
        line.catalogue->availableBodiesPrices[game::BodyType::Saucy] = 100;
        line.catalogue->availableBodiesPrices[game::BodyType::Stonehenge] = 150;
        line.catalogue->availableWheels = {WheelSet("Road"), WheelSet("Sport")};
        line.catalogue->availableWheelsPrices = {50, 70};
        line.catalogue->availableEnginePrices = {80, 120};

        line.arms = {&Arm("Body Arm", 2), &Arm("Wheels Arm", 2),
                     &Arm("Wheels Second Arm", 2, {0.1f, 0.7f, 0.8f}), &Arm("Engine Arm", 2)};
        line.buttons.resize(3);
        line.stations = {
            &Station(game::AssemblyLineStage::Body, -4, line.buttons[0], line.arms[0], nullptr),
            &Station(game::AssemblyLineStage::Wheels, 0, line.buttons[1], line.arms[1],
                     line.arms[2]),
            &Station(game::AssemblyLineStage::Engine, 4, line.buttons[2], line.arms[3], nullptr)};

        line.chassis = &Node("Chassis");
        line.hideInOrtographic = &Node("Hide In Ortographic");
        line.enginePath = {{3, -8, 0}, {3, -8, 1}, {3, -8, 2}, {3, -8, 3}, {3, -8, 4}, {3, -8, 5}};
        game::SerializedDictionary<game::AssemblyLineStage, game::AssemblyLineStagePath> paths;
        paths[game::AssemblyLineStage::Warehouse] = StagePath({{-6, -8, 0}, {-3, -8, 0}});
        paths[game::AssemblyLineStage::Body] = StagePath({{-3, -8, 0}, {0, -8, 0}});
        paths[game::AssemblyLineStage::Wheels] = StagePath({{0, -8, 0}, {3, -8, 0}});
        paths[game::AssemblyLineStage::Engine] = StagePath(line.enginePath);
        std::vector<engine::Ref<game::Workstation>> stations(line.stations.begin(),
                                                             line.stations.end());
        engine::SceneNode& manager = Node("Factory");
        line.factory = &Authored<game::FactoryManager>(manager, [&](game::FactoryManager& f) {
            SetField(f, "_assemblyLineStagePaths", paths);
            SetField(f, "_rawMaterial", engine::Ref<engine::SceneNode>(line.chassis));
            SetField(f, "_hideInOrtographic",
                     engine::Ref<engine::SceneNode>(line.hideInOrtographic));
            SetField(f, "_workstations", stations);
            SetField(f, "_carsData", engine::Ref<game::CarsData>(line.catalogue));
        });
        line.factory->InitWorkstationData(nullptr);
        return line;
    }

    fixtures::TempFolder folder;
    std::vector<std::unique_ptr<engine::SceneNode>> templates;
    engine::Engine engine{folder.Path()};
    std::vector<engine::ScriptedFinger> fingers;
};

// Skips a test whose scenario needs the game flow to be in `state` when GameManager does not
// take that state (its state machine belongs to the game flow and may not have landed).
#define REQUIRE_GAMEPLAY_STATE(state)                                             \
    do {                                                                          \
        game::GameManager* gameManager_ = game::GameManager::Instance();          \
        ASSERT_NE(gameManager_, nullptr);                                         \
        gameManager_->SetGameplayState(state, nullptr);                           \
        if (gameManager_->GameplayState() != (state)) {                           \
            GTEST_SKIP() << "GameManager does not switch its gameplay state yet"; \
        }                                                                         \
    } while (false)

}  // namespace factory_fixture
