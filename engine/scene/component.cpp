/*
 * Moves a component through its lifecycle and forwards its routine, clock, destroy and copy
 * requests to the scene its node is in. The Run methods guard the virtual callbacks with flags, so
 * a repeated enable, disable or destroy request has no further effect. Each callback runs inside a
 * WorkOwner scope naming this component. The empty base frame hooks report themselves through
 * SkipHook, which records the fact on the shared ComponentType and takes the component off the
 * scene's list.
 */
#include "engine/scene/component.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/work_owner.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene.h"

namespace engine {

// Only the type and the enabled flag carry over; node, lifecycle flags and hook positions keep
// their defaults, so the copy is unattached and not yet awake.
Component::Component(const Component& other)
    : Object(other), _type(other._type), _enabled(other._enabled) {}

Component::~Component() = default;

Scene* Component::GetScene() const {
    return _node != nullptr ? _node->GetScene() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // Stored even when the node is inactive or in no scene, where no callback runs now.
    _enabled = enabled;
    if (_node == nullptr || _node->GetScene() == nullptr || !_node->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        _node->WakeComponent(*this);
    } else {
        // _enabled is already false here, so RunDisable relies on _enableCalled to know that an
        // OnDisable is due.
        RunDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroying && _node != nullptr && _node->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Scene* scene = GetScene();
    // A refused routine never executes a line: it is created suspended, and its frame is destroyed
    // with the parameter.
    if (scene == nullptr || !IsActiveAndEnabled()) {
        Log::Warning(
            "Component::StartRoutine: the component is inactive; the routine does not run");
        return {};
    }
    return scene->Routines().Start(Id(), std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    Scene* scene = GetScene();
    if (scene != nullptr && handle.Owner() == Id()) {
        scene->Routines().Stop(handle);
    }
    handle.Clear();
}

bool Component::IsRunning(const RoutineHandle& handle) const {
    const Scene* scene = GetScene();
    return scene != nullptr && scene->Routines().IsRunning(handle);
}

void Component::StopAllRoutines() {
    if (Scene* scene = GetScene()) {
        scene->Routines().StopAllOf(Id());
    }
}

const Time& Component::GetTime() const {
    static const Time STILL;
    const Scene* scene = GetScene();
    return scene != nullptr ? scene->GetTime() : STILL;
}

float Component::DeltaTime() const {
    return GetTime().DeltaTime();
}

float Component::UnscaledDeltaTime() const {
    return GetTime().UnscaledDeltaTime();
}

void Component::Destroy(SceneNode& node) const {
    if (Scene* scene = node.GetScene()) {
        scene->Destroy(node);
    } else {
        Log::Warning("Component::Destroy: the node is in no scene; it is left alone");
    }
}

void Component::Destroy(Component& component) const {
    if (Scene* scene = component.GetScene()) {
        scene->Destroy(component);
    } else {
        Log::Warning("Component::Destroy: the component is in no scene; it is left alone");
    }
}

Ref<SceneNode> Component::Instantiate(const SceneNode& source, SceneNode* parent) const {
    Scene* scene = SceneForCopies();
    return scene != nullptr ? Ref<SceneNode>(scene->Instantiate(source, parent)) : nullptr;
}

Component* Component::InstantiateComponent(const Component& source, SceneNode* parent) const {
    Scene* scene = SceneForCopies();
    return scene != nullptr ? &scene->Instantiate(source, parent) : nullptr;
}

Scene* Component::SceneForCopies() const {
    Scene* scene = GetScene();
    if (scene == nullptr) {
        Log::Error("Component::Instantiate: the component is in no scene; nothing is copied");
    }
    return scene;
}

void Component::FixedUpdate() {
    SkipHook(ComponentHook::FixedUpdate);
}

void Component::Update() {
    SkipHook(ComponentHook::Update);
}

void Component::LateUpdate() {
    SkipHook(ComponentHook::LateUpdate);
}

void Component::SkipHook(ComponentHook hook) {
    // One bit per hook: FixedUpdate is 1, Update 2, LateUpdate 4, so a class lacking the last two
    // ends with 6.
    const auto bit = static_cast<uint8_t>(1u << static_cast<unsigned>(hook));
    Scene* scene = GetScene();
    // The scene is told once per class and hook; later components of the class find the bit set
    // and only drop themselves below.
    if (_type != nullptr && (_type->idleHooks & bit) == 0) {
        _type->idleHooks = static_cast<uint8_t>(_type->idleHooks | bit);
        if (scene != nullptr) {
            scene->ForgetIdleHooks();
        }
    }
    if (scene != nullptr) {
        scene->DropHook(*this, hook);
    }
}

void Component::RunAwake() {
    _awake = true;
    _node->GetScene()->Register(*this);
    const WorkOwner::Scope scope(*this);
    Awake();
}

void Component::RunEnable() {
    if (_enableCalled || !IsActiveAndEnabled()) {
        return;
    }
    // Set before OnEnable, so a nested call from inside it returns early.
    _enableCalled = true;
    if (Scene* scene = GetScene(); scene != nullptr && !_started) {
        scene->QueueStart(*this);
    }
    const WorkOwner::Scope scope(*this);
    OnEnable();
}

void Component::RunDisable() {
    if (!_enableCalled) {
        return;
    }
    _enableCalled = false;
    StopAllRoutines();
    const WorkOwner::Scope scope(*this);
    OnDisable();
}

void Component::RunDestroy() {
    if (_destroying) {
        return;
    }
    RunDisable();
    _destroying = true;
    // OnDisable ran before _destroying was set and could still start routines; from here
    // StartRoutine refuses, so this second stop is final.
    StopAllRoutines();
    if (_awake) {
        const WorkOwner::Scope scope(*this);
        OnDestroy();
    }
    if (Scene* scene = GetScene()) {
        scene->Unregister(*this);
    }
    // Comes last because stopping routines above still needs Id().
    ReleaseIdentity();
}

}  // namespace engine
