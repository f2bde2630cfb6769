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
// A component copied from a template or a live object starts its lifecycle afresh.
#pragma once

#include <string_view>

#include "engine/core/object.h"
#include "engine/scene/routine.h"

namespace engine {

class SceneNode;
class Scene;
struct ComponentType;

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

    // Runs `routine` at once up to its first wait, then each frame as its waits end. The routine
    // stops when this component is disabled, deactivated or destroyed. A routine started on an
    // inactive component does not run and yields an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    // Stops a routine started on any component; stopping an ended or empty one does nothing.
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneNode;
    friend class Scene;

    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunDestroy();

    SceneNode* _node = nullptr;
    const ComponentType* _type = nullptr;
    bool _enabled = true;
    bool _awake = false;
    bool _enableCalled = false;
    bool _started = false;
    bool _destroying = false;
    bool _destroyPending = false;
    // Position in the scene's list of live components, while registered there.
    int _sceneIndex = -1;
};

}  // namespace engine
