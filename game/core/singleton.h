// Base of the managers that exist once in the scene. `Instance()` hands out the one live T: it
// finds it among the scene's active objects on first use, creates one on an empty object when
// the scene holds none, and yields nothing once the registered instance has been destroyed (the
// game is shutting down). Duplicates destroy their own object when they wake.
//
// Each T has its own static state. Derived managers that override Awake call Singleton<T>::Awake
// first; those that override OnDestroy call Singleton<T>::OnDestroy last.
#pragma once

#include <mutex>
#include <string_view>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/scene/component.h"

namespace game {

inline constexpr std::string_view SINGLETON_DUPLICATE_ERROR =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
    "Reopening the scene might fix it.";

template <class T>
class Singleton : public engine::Component {
public:
    // The live instance, or null while shutting down (or when no engine runs).
    static T* Instance();
    // Clears the shutdown flag and looks the instance up (creating one if needed).
    static void Initialize();
    // Destroys the registered instance's object at once, if any, and clears the shutdown flag.
    static void ResetInstance();

protected:
    Singleton() = default;
    Singleton(const Singleton&) = default;

    void Awake() override;
    void OnDestroy() override;

private:
    struct Statics {
        engine::Ref<T> instance;
        // Re-entrant: creating an instance wakes it, and its wake reads Instance() again.
        std::recursive_mutex lock;
        bool applicationIsQuitting = false;
    };
    static Statics& State() {
        static Statics statics;
        return statics;
    }
};

template <class T>
T* Singleton<T>::Instance() {
    Statics& state = State();
    if (state.applicationIsQuitting) {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    if (T* alive = state.instance.Get()) {
        return alive;
    }
    engine::Engine* engine = engine::Engine::Current();
    if (engine == nullptr) {
        return nullptr;
    }
    engine::Scene& scene = engine->GetScene();
    state.instance = scene.FindFirst<T>();
    if (scene.Count<T>() >= 2) {
        engine::Log::Error(SINGLETON_DUPLICATE_ERROR);
        return state.instance.Get();
    }
    if (!state.instance) {
        T& created = scene.CreateNode().AddComponent<T>();
        state.instance = created;
    }
    return state.instance.Get();
}

template <class T>
void Singleton<T>::Initialize() {
    State().applicationIsQuitting = false;
    (void)Instance();
}

template <class T>
void Singleton<T>::ResetInstance() {
    Statics& state = State();
    if (T* alive = state.instance.Get()) {
        if (engine::Scene* scene = alive->GetScene()) {
            scene->DestroyImmediate(alive->Node());
        }
        state.instance.Reset();
    }
    state.applicationIsQuitting = false;
}

template <class T>
void Singleton<T>::Awake() {
    Statics& state = State();
    state.applicationIsQuitting = false;
    if (Instance() != static_cast<T*>(this)) {
        GetScene()->Destroy(Node());
        return;
    }
    GetScene()->MarkSurviveSceneLoads(Node());
}

template <class T>
void Singleton<T>::OnDestroy() {
    Statics& state = State();
    if (state.instance.Get() == static_cast<T*>(this)) {
        state.applicationIsQuitting = true;
    }
}

}  // namespace game
