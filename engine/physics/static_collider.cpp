// StaticCollider: builds the Bullet collision object of a plane or a box at the node's pose.
#include "engine/physics/static_collider.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_node.h"

namespace engine {

// Detach uses just this class's own link and no virtual call, so it still works here, after the
// derived part is gone.
StaticCollider::~StaticCollider() {
    Detach();
}

void StaticCollider::OnEnable() {
    _link.world = PhysicsWorld::Join(*this, TypeName(), _link.warned);
    if (_link.world == nullptr) {
        return;
    }
#if CARFACTORY_HAS_BULLET
    const Shape shape = GetShape();
    const SceneNode& node = Node();
    const Vec3 scale = node.LossyScale();
    auto* record = new BulletStatic;
    btTransform transform(ToBullet(node.Rotation()), ToBullet(node.Position()));
    if (shape.plane) {
        // The plane is the local y = 0 surface; the object's transform moves and turns it with the
        // node. Scale has no meaning for it.
        record->shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
    } else {
        Vec3 size = glm::abs(shape.size * scale);
        if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) {
            Log::Warning(std::string(TypeName()) + " on node '" + node.Name() +
                         "': box size is not positive in every axis; 0.01 is used there");
            size = glm::max(size, Vec3(0.01f));
        }
        record->shape = std::make_unique<btBoxShape>(ToBullet(size * 0.5f));
        // Unlike a Rigidbody, there is no centre of mass to keep apart, so the object's origin
        // goes straight to the box's centre and no compound shape is needed.
        transform.setOrigin(ToBullet(node.TransformPoint(shape.center)));
    }
    record->object.setCollisionShape(record->shape.get());
    record->object.setWorldTransform(transform);
    // Copied once: a later SetFriction or SetRestitution takes effect at the next enable.
    record->object.setFriction(_friction);
    record->object.setRestitution(_restitution);
    record->object.setUserPointer(static_cast<Component*>(this));
    _link.collider = record;
    _link.world->Bullet().world.addCollisionObject(&record->object);
#endif
    _link.world->AddStatic(*this);
}

void StaticCollider::OnDisable() {
    Detach();
}

// Bullet holds a raw pointer to the object, so it is removed before the record is deleted. The
// world pointer is needed until then and is cleared last, which makes a second call do nothing.
void StaticCollider::Detach() {
    if (_link.world == nullptr) {
        return;
    }
    _link.world->RemoveStatic(*this);
#if CARFACTORY_HAS_BULLET
    if (_link.collider != nullptr) {
        _link.world->Bullet().world.removeCollisionObject(&_link.collider->object);
        delete _link.collider;
        _link.collider = nullptr;
    }
#endif
    _link.world = nullptr;
}

}  // namespace engine
