// The running engine: time, the live scene, the frame loop and the systems the frame drives.
// One Engine is current at a time (the game's statics, such as the tween helpers and singleton
// lookups, reach the live scene through it); making one makes it current, destroying it clears it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/time.h"
#include "engine/runtime/frame_loop.h"
#include "engine/scene/scene.h"

namespace engine {

class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The current engine, or null when none exists.
    static Engine* Current();

    Time& GetTime() { return _time; }
    Scene& GetScene() { return *_scene; }
    FrameLoop& Loop() { return _loop; }

    // Empties the live scene for a new one named `name`: roots marked to survive scene loads
    // stay, everything else is destroyed at once. The loader then builds the new content and
    // raises OnSceneLoaded.
    Scene& ResetScene(std::string name, int buildIndex);
    // Raised after a scene has been loaded, with its build index.
    Event<int> OnSceneLoaded;

private:
    Time _time;
    std::unique_ptr<Scene> _scene;
    FrameLoop _loop;
};

}  // namespace engine
