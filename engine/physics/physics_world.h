// The physics mode's world: the rigid bodies, wheels and static colliders of the scene, stepped by
// the frame loop. Bullet does the simulation underneath; none of its types appear here, so every
// build compiles this header. A build without Bullet (CARFACTORY_HAS_BULLET undefined) still has
// the world, but it refuses physics objects: each Rigidbody, WheelCollider and static collider
// logs one message naming its node and is not simulated. Everything else keeps working.
//
// The engine owns one world and makes it current; tests make their own. Components reach it
// through Current() when they are enabled; a world destroyed before its components detaches them
// (they then read as not simulated).
//
// Frame: the frame loop calls Step(time.FixedDeltaTime()) in each fixed step, right after the
// components' FixedUpdate and before trigger detection. One Step:
//   1. nodes moved by game code since the last Step move their bodies (kinematic bodies follow
//      their node every step; a dynamic body whose node was moved is teleported, keeping its
//      velocity);
//   2. every wheel casts its suspension ray and pushes the body (suspension, motor, brake, grip);
//   3. Bullet advances exactly one internal step of fixedDeltaTime: no substeps. At the game's 50
//      steps per second and with the default 10 solver iterations the boxes, the plane and the
//      explicit wheel springs are stable; a much stiffer suspension needs a shorter fixed step;
//   4. drag is applied and every dynamic body's pose is written to its node.
// Forces added with ForceMode::Force act during the next Step and are then cleared, so continuous
// forces are added again in every FixedUpdate.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/types.h"

namespace engine {

class Component;
class Rigidbody;
class WheelCollider;
class StaticCollider;
struct BulletWorld;

class PhysicsWorld {
public:
    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    // Detaches every body, wheel and static collider still registered; stops being current.
    ~PhysicsWorld();

    // The world that components join when they are enabled, or null.
    static PhysicsWorld* Current();
    void MakeCurrent();

    // True when this build simulates (built with Bullet). Without it every physics object is
    // refused with a message.
    static bool IsAvailable();

    // Metres per second squared, world axes; (0, -9.81, 0) unless set. Applies to every body
    // whose useGravity is on, from the next Step.
    Vec3 Gravity() const { return _gravity; }
    void SetGravity(Vec3 gravity);

    // Advances the simulation by one fixed step (seconds). Called by the frame loop; see above.
    // A step that is not positive does nothing.
    void Step(float fixedDeltaTime);

    size_t BodyCount() const { return _bodies.size(); }
    size_t WheelCount() const { return _wheels.size(); }
    size_t StaticColliderCount() const { return _statics.size(); }

private:
    friend class Rigidbody;
    friend class WheelCollider;
    friend class StaticCollider;

    // The world a component joins when it is enabled: the current one, if this build simulates.
    // Otherwise logs why (once per component, `warned` remembers) and returns null.
    static PhysicsWorld* Join(const Component& component, std::string_view typeName, bool& warned);

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddWheel(WheelCollider& wheel);
    void RemoveWheel(WheelCollider& wheel);
    void AddStatic(StaticCollider& collider);
    void RemoveStatic(StaticCollider& collider);
    BulletWorld& Bullet() { return *_bullet; }

    std::unique_ptr<BulletWorld> _bullet;
    Vec3 _gravity{0.0f, -9.81f, 0.0f};
    // Registered while enabled, in the order they joined; Step walks them in that order.
    std::vector<Rigidbody*> _bodies;
    std::vector<WheelCollider*> _wheels;
    std::vector<StaticCollider*> _statics;
};

}  // namespace engine
