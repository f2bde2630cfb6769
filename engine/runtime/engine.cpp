#include "engine/runtime/engine.h"

#include <cassert>

namespace engine {
namespace {
Engine* current = nullptr;
}

Engine::Engine() : _scene(std::make_unique<Scene>(_time)), _loop(*this) {
    assert(current == nullptr && "Engine: only one engine may exist at a time");
    current = this;
}

Engine::~Engine() {
    // The scene's destruction calls may still reach the engine.
    _scene.reset();
    current = nullptr;
}

Engine* Engine::Current() { return current; }

Scene& Engine::ResetScene(std::string name, int buildIndex) {
    // One scene object lives as long as the engine: survivors keep their place, their wake
    // state and their routines, and only the rest goes.
    _scene->DestroyAllButSurvivors();
    _scene->FlushDestroyed();
    _scene->SetIdentity(std::move(name), buildIndex);
    return *_scene;
}

}  // namespace engine
