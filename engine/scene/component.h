// Base of every behaviour attached to a scene node. The node owns its components; others hold
// them through Ref<T>.
//
// Lifecycle, in the order the engine calls it:
//   Awake      once, when the component first comes to life in an active hierarchy of a scene
//              (scene load, instantiate, AddComponent, or the first activation of its node).
//              Scene loads wake objects in file order, so earlier objects wake first.
//   OnEnable   after Awake, and each time the component becomes active and enabled again.
//   Start      once, in the first frame after Awake in which the component is active and enabled,
//              before any Update of that frame.
//   FixedUpdate every physics step (50 per second by default; zero or more per frame).
//   Update     every frame while active and enabled.
//   LateUpdate every frame after tweens and routines have advanced.
//   OnDisable  when the component stops being active and enabled (deactivation, destruction).
//              Its timed routines are stopped then.
//   OnDestroy  once, when the node or the component is destroyed (at the end of the frame for
//              Destroy, at once for DestroyImmediate), only if Awake ran.
// The scene calls FixedUpdate, Update and LateUpdate only on components whose class overrides
// them: the first time the base class's empty one runs for a class, the scene stops calling it
// for every component of that class (so a scene of thousands of components with a few behaviours
// pays for those few). An override must not call the base class's one.
// A component copied from a template or a live object starts its lifecycle afresh.
//
// Each of these calls runs with the component as the current work owner
// (engine/core/work_owner.h), and so do its resumed routines: the subscriptions, routines and other
// work it starts belong to it by default and go when it is destroyed, without callbacks. A copy
// never shares running work with its original: routine handles (and anything kept in an
// Unshared<T>) start empty in the copy.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/object.h"
#include "engine/scene/routine.h"

namespace engine {

class SceneNode;
class Scene;
class Time;
struct ComponentType;

// The calls the scene makes every frame (or every fixed step), in the order of the frame.
enum class ComponentHook : uint8_t { FixedUpdate, Update, LateUpdate };
inline constexpr size_t COMPONENT_HOOK_COUNT = 3;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneNode& Node() const { return *_node; }
    Scene* GetScene() const;
    // The registered type of this component (name, copy, fields), set when it is attached.
    const ComponentType* Type() const { return _type; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Runs `routine` at once up to its first wait, then each frame as its waits end (see
    // routine.h). The routine belongs to this component and stops when it is disabled,
    // deactivated or destroyed. A routine started on an inactive component does not run and
    // yields an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    // Stops a routine of this component and clears the handle. A handle to another component's
    // routine is only cleared: its routine runs on. Stopping an ended or empty one does nothing.
    void StopRoutine(RoutineHandle& handle);
    // Whether the routine `handle` names still runs: false once it ended or was stopped, and for
    // empty handles.
    bool IsRunning(const RoutineHandle& handle) const;
    void StopAllRoutines();

    // --- shortcuts to the scene, for what every component does ---
    // The scene's clock; outside a scene (a template) a clock standing at zero.
    const Time& GetTime() const;
    // This frame's seconds, scaled by the time scale and unscaled (see engine/core/time.h).
    float DeltaTime() const;
    float UnscaledDeltaTime() const;
    // Destroys at the end of the frame (Scene::Destroy) in the scene the target lives in; a
    // target in no scene is left alone with a warning.
    void Destroy(SceneNode& node) const;
    void Destroy(Component& component) const;
    // Copies `source` (a template or a live node) into this component's scene, as
    // Scene::Instantiate: without a parent at the source's world placement, with one under it at
    // the source's local placement. Empty (with an error) when this component is in no scene.
    Ref<SceneNode> Instantiate(const SceneNode& source, SceneNode* parent = nullptr) const;
    // As above, returning the copy of the component `source`.
    template <class T>
    requires std::derived_from<T, Component> Ref<T> Instantiate(const T& source,
                                                                SceneNode* parent = nullptr)
    const;
    // Components of this component's node, and of its subtree (SceneNode::GetComponentInChildren).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneNode;
    friend class Scene;

    Component* InstantiateComponent(const Component& source, SceneNode* parent) const;
    // This component's scene; null, with an error, when there is none.
    Scene* SceneForCopies() const;

    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunDestroy();
    // The base class's `hook` ran: this class has none, and the scene stops calling it.
    void SkipHook(ComponentHook hook);

    SceneNode* _node = nullptr;
    const ComponentType* _type = nullptr;
    bool _enabled = true;
    bool _awake = false;
    bool _enableCalled = false;
    bool _started = false;
    bool _destroying = false;
    bool _destroyPending = false;
    // Position in the scene's list for each hook, while registered there.
    std::array<int, COMPONENT_HOOK_COUNT> _hookIndex{-1, -1, -1};
};

}  // namespace engine

#include "engine/scene/component_inl.h"
