#include "engine/scene/component.h"

#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace engine {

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
    _enabled = enabled;
    if (_node == nullptr || _node->GetScene() == nullptr || !_node->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        _node->WakeComponent(*this);
    } else {
        RunDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroying && _node != nullptr && _node->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Scene* scene = GetScene();
    if (scene == nullptr || !IsActiveAndEnabled()) {
        Log::Warning(
            "Component::StartRoutine: the component is inactive; the routine does not run");
        return {};
    }
    return scene->Routines().Start(Id(), std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (Scene* scene = GetScene()) {
        scene->Routines().Stop(handle);
    }
    handle.Clear();
}

void Component::StopAllRoutines() {
    if (Scene* scene = GetScene()) {
        scene->Routines().StopAllOf(Id());
    }
}

void Component::RunAwake() {
    _awake = true;
    _node->GetScene()->Register(*this);
    Awake();
}

void Component::RunEnable() {
    if (_enableCalled || !IsActiveAndEnabled()) {
        return;
    }
    _enableCalled = true;
    OnEnable();
}

void Component::RunDisable() {
    if (!_enableCalled) {
        return;
    }
    _enableCalled = false;
    StopAllRoutines();
    OnDisable();
}

void Component::RunDestroy() {
    if (_destroying) {
        return;
    }
    RunDisable();
    _destroying = true;
    StopAllRoutines();
    if (_awake) {
        OnDestroy();
    }
    if (Scene* scene = GetScene()) {
        scene->Unregister(*this);
    }
    ReleaseIdentity();
}

}  // namespace engine
