// The running engine: time, the live scene, the frame loop and the systems the frame drives.
// One Engine is current at a time (the game's statics, such as the tween helpers and singleton
// lookups, reach the live scene through it); making one makes it current, destroying it clears it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/time.h"
#include "engine/data/component_registry.h"
#include "engine/data/scene_loader.h"
#include "engine/data/template_library.h"
#include "engine/runtime/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_system.h"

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

    // Loads a scene file: empties the live scene (ResetScene), adds the file's objects and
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
    // Declared before the scene: destruction calls may still touch tweens.
    TweenSystem _tweens;
    ComponentRegistry _registry;
    TemplateLibrary _templates;
    std::unique_ptr<Scene> _scene;
    FrameLoop _loop;
};

}  // namespace engine
