// PhysicsWorld: registration of the physics components and the fixed step.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/static_collider.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/scene_node.h"

namespace engine {

#if !CARFACTORY_HAS_BULLET
// Nothing to hold without Bullet; the type exists so that the world's storage is the same.
struct BulletWorld {};
#endif

namespace {

PhysicsWorld* current = nullptr;

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

PhysicsWorld::PhysicsWorld() : _bullet(std::make_unique<BulletWorld>()) {
    SetGravity(_gravity);
}

PhysicsWorld::~PhysicsWorld() {
    // Detaching removes each one from its list.
    while (!_wheels.empty()) {
        _wheels.back()->Detach();
    }
    while (!_bodies.empty()) {
        _bodies.back()->Detach();
    }
    while (!_statics.empty()) {
        _statics.back()->Detach();
    }
    if (current == this) {
        current = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    return current;
}

void PhysicsWorld::MakeCurrent() {
    current = this;
}

bool PhysicsWorld::IsAvailable() {
#if CARFACTORY_HAS_BULLET
    return true;
#else
    return false;
#endif
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    _gravity = gravity;
#if CARFACTORY_HAS_BULLET
    // Bullet hands the new gravity to every body that follows the world's.
    _bullet->world.setGravity(ToBullet(gravity));
#endif
}

PhysicsWorld* PhysicsWorld::Join(const Component& component, std::string_view typeName,
                                 bool& warned) {
    const char* reason = nullptr;
    if (!IsAvailable()) {
        reason = "this build has no physics engine (built without Bullet)";
    } else if (current == nullptr) {
        reason = "no physics world is current";
    } else {
        return current;
    }
    if (!warned) {
        warned = true;
        Log::Warning(std::string(typeName) + " on node '" + component.Node().Name() +
                     "': " + reason + "; it is not simulated");
    }
    return nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    _bodies.push_back(&body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    Erase(_bodies, &body);
}

void PhysicsWorld::AddWheel(WheelCollider& wheel) {
    _wheels.push_back(&wheel);
}

void PhysicsWorld::RemoveWheel(WheelCollider& wheel) {
    Erase(_wheels, &wheel);
}

void PhysicsWorld::AddStatic(StaticCollider& collider) {
    _statics.push_back(&collider);
}

void PhysicsWorld::RemoveStatic(StaticCollider& collider) {
    Erase(_statics, &collider);
}

void PhysicsWorld::Step(float fixedDeltaTime) {
    if (!(fixedDeltaTime > 0.0f)) {
        return;
    }
#if CARFACTORY_HAS_BULLET
    for (Rigidbody* body : _bodies) {
        body->SyncFromNode();
    }
    for (WheelCollider* wheel : _wheels) {
        wheel->CastSuspension(*_bullet);
    }
    for (WheelCollider* wheel : _wheels) {
        wheel->ApplyForces(fixedDeltaTime);
    }
    // maxSubSteps 0: exactly one internal step of the given length, no accumulator of Bullet's
    // own (the frame loop already runs fixed steps).
    _bullet->world.stepSimulation(fixedDeltaTime, 0);
    for (Rigidbody* body : _bodies) {
        body->WriteToNode(fixedDeltaTime);
    }
    for (WheelCollider* wheel : _wheels) {
        wheel->AdvanceSpin(fixedDeltaTime);
    }
#endif
}

}  // namespace engine
