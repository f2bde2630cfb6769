#include "engine/runtime/engine.h"

#include <cassert>

#include "engine/input/screen.h"

namespace engine {
namespace {
Engine* current = nullptr;
}

Engine::Engine(const std::filesystem::path& assetsRoot)
    : _animators(assetsRoot),
      _meshes(assetsRoot),
      _materials(assetsRoot),
      _templates(assetsRoot, _registry),
      _scene(std::make_unique<Scene>(_time)),
      _loop(*this) {
    assert(current == nullptr && "Engine: only one engine may exist at a time");
    current = this;
    _tweens.MakeCurrent();
    _input.MakeCurrent();
    _ui.MakeCurrent();
    _collision.MakeCurrent();
    _physics.MakeCurrent();
    _animators.MakeCurrent();
    _effects.MakeCurrent();
    _cameras.MakeCurrent();
    _meshes.MakeCurrent();
    _materials.MakeCurrent();
    _audio.MakeCurrent();
    _audio.Sounds().LoadFolder(assetsRoot / "sounds");
    // The sound holds still while the application is in the background.
    _pauseSubscription = Screen::OnApplicationPause.SubscribeUnowned(
        [this](bool paused) { _audio.SetPaused(paused); });
}

Engine::~Engine() {
    // Destruction calls may still reach the engine, its scene and its templates: empty the scene
    // while everything is whole, then let it go.
    _scene->DestroyAll();
    _scene.reset();
    _templates.Clear();
    Screen::OnApplicationPause.Unsubscribe(_pauseSubscription);
    _audio.Shutdown();
    current = nullptr;
}

Engine* Engine::Current() {
    return current;
}

Scene& Engine::ResetScene(std::string name, int buildIndex) {
    // One scene object lives as long as the engine: survivors keep their place, their wake
    // state and their routines, and only the rest goes.
    _scene->DestroyAllButSurvivors();
    _scene->FlushDestroyed();
    _scene->SetIdentity(std::move(name), buildIndex);
    return *_scene;
}

LoadResult Engine::LoadScene(const std::filesystem::path& file) {
    if (!_materialsLoaded) {
        // Renderers look their materials up when they wake, so the authored materials must be
        // known before the first scene's objects exist.
        _materials.LoadFolder();
        _materialsLoaded = true;
    }
    ResetScene(_scene->Name(), _scene->BuildIndex());
    SceneLoader loader(_registry, _templates);
    LoadResult result = loader.LoadScene(file, *_scene);
    if (result.ok) {
        OnSceneLoaded.Raise(_scene->BuildIndex());
    }
    return result;
}

}  // namespace engine
