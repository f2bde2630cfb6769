// Private to the physics sources: the Bullet objects behind PhysicsWorld, Rigidbody and the static
// colliders, and conversions between the engine's vectors and Bullet's. Nothing outside
// engine/physics/*.cpp includes this header, and it is only compiled with Bullet.
#pragma once

#if CARFACTORY_HAS_BULLET

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/math/types.h"

namespace engine {

class Component;

inline btVector3 ToBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat FromBullet(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// The Bullet world; members in construction order (each needs the ones before it).
struct BulletWorld {
    // Bullet's default pools hold 4,096 contact manifolds and collision algorithms, about 4 MB
    // made and touched up front; a scene of the game has a few bodies touching at once. Past
    // these Bullet takes the rest from the heap, so the sizes only bound what is kept at hand.
    static constexpr int POOLED_CONTACTS = 256;
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = POOLED_CONTACTS;
        info.m_defaultMaxCollisionAlgorithmPoolSize = POOLED_CONTACTS;
        return info;
    }

    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

// A Rigidbody's simulated body. Bullet's body frame sits at the centre of mass; the box is a child
// of a compound shape, offset from it.
struct BulletBody {
    std::unique_ptr<btBoxShape> box;
    btCompoundShape compound{false, 1};
    std::unique_ptr<btRigidBody> body;
    // The centre of mass in the node's axes (world units), as the body was built with it.
    Vec3 centerOfMass{0.0f};
    // The node's world pose as the last Step left it (read back from the node); a different pose
    // at the next Step means game code moved the node.
    Vec3 writtenPosition{0.0f};
    Quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Wheels of this body touching the ground in the current Step; they share its mass.
    int groundedWheels = 0;
};

// A static collider's collision object and shape.
struct BulletStatic {
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
};

// Each collision object's user pointer names the component it belongs to, so that a wheel can
// report what it stands on.
inline Component* OwnerOf(const btCollisionObject& object) {
    return static_cast<Component*>(object.getUserPointer());
}

}  // namespace engine

#endif  // CARFACTORY_HAS_BULLET
