// The running engine: time, the live scene, the frame loop and the systems the frame drives
// (input, UI, collision, physics, animators, effects, tweens, cameras, sound), plus the libraries
// of meshes and materials and the social SDK. One Engine is current at a time, and so is each of
// its systems: the game's statics (tween helpers, singleton lookups, Camera::Main) reach them
// through it. Making an engine makes it and its systems current; destroying it clears them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/animation/animator_system.h"
#include "engine/audio/audio_system.h"
#include "engine/camera/camera_brain.h"
#include "engine/collision/collision_world.h"
#include "engine/core/event.h"
#include "engine/core/time.h"
#include "engine/data/component_registry.h"
#include "engine/data/scene_loader.h"
#include "engine/data/template_library.h"
#include "engine/effects/effects_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/local_social_sdk.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_library.h"
#include "engine/runtime/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

class Engine {
public:
    // `assetsRoot` is the folder authored data lives in; template paths are relative to it.
    explicit Engine(const std::filesystem::path& assetsRoot = ".");
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The current engine, or null when none exists.
    static Engine* Current();

    Time& GetTime() { return _time; }
    Scene& GetScene() { return *_scene; }
    FrameLoop& Loop() { return _loop; }
    // Component types that authored data may name: register them before the first load.
    ComponentRegistry& Registry() { return _registry; }
    TemplateLibrary& Templates() { return _templates; }
    TweenSystem& Tweens() { return _tweens; }
    Input& GetInput() { return _input; }
    UiSystem& Ui() { return _ui; }
    CollisionWorld& Collision() { return _collision; }
    PhysicsWorld& Physics() { return _physics; }
    AnimatorSystem& Animators() { return _animators; }
    EffectsSystem& Effects() { return _effects; }
    CameraBrain& Cameras() { return _cameras; }
    MeshLibrary& Meshes() { return _meshes; }
    MaterialLibrary& Materials() { return _materials; }
    SocialSdk& Social() { return _social; }
    // The sounds of assetsRoot/sounds, decoded when the engine is made; silent until a window
    // gives it a device.
    AudioSystem& Audio() { return _audio; }

    // Loads a scene file: the first load also reads the material files of assets/materials/;
    // then it empties the live scene (ResetScene), adds the file's objects and
    // raises OnSceneLoaded. On a fault nothing of the file is added and the error names the file,
    // the JSON path and what is wrong; OnSceneLoaded is not raised then.
    LoadResult LoadScene(const std::filesystem::path& file);

    // Empties the live scene for a new one named `name`: roots marked to survive scene loads
    // stay, everything else is destroyed at once. The loader then builds the new content and
    // raises OnSceneLoaded.
    Scene& ResetScene(std::string name, int buildIndex);
    // Raised after a scene has been loaded, with its build index.
    Event<int> OnSceneLoaded;

private:
    Time _time;
    // The systems are declared before the scene: destruction calls may still reach them.
    AudioSystem _audio;
    TweenSystem _tweens;
    Input _input;
    UiSystem _ui;
    CollisionWorld _collision;
    PhysicsWorld _physics;
    AnimatorSystem _animators;
    EffectsSystem _effects;
    CameraBrain _cameras;
    MeshLibrary _meshes;
    MaterialLibrary _materials;
    LocalSocialSdk _social;
    ComponentRegistry _registry;
    TemplateLibrary _templates;
    std::unique_ptr<Scene> _scene;
    FrameLoop _loop;
    bool _materialsLoaded = false;
    SubscriptionId _pauseSubscription = 0;
};

}  // namespace engine
