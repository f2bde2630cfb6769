// Rigidbody: the component side (settings, velocities, forces) and its Bullet body.
#include "engine/physics/rigidbody.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_node.h"

namespace engine {
namespace {

std::string Describe(const Rigidbody& body) {
    return "Rigidbody on node '" + body.Node().Name() + "'";
}

#if CARFACTORY_HAS_BULLET
// Inertia of a solid box of full extents `size` about its centre.
btVector3 BoxInertia(float mass, Vec3 size) {
    // Each axis uses the two extents across it, m * (b² + c²) / 12: 12 kg at size (1, 2, 3) gives
    // (13, 10, 5).
    const Vec3 s2 = size * size;
    return btVector3(mass * (s2.y + s2.z), mass * (s2.x + s2.z), mass * (s2.x + s2.y)) / 12.0f;
}

// Bullet places a body by its centre of mass, so the node's position is shifted by the rotated
// offset. With no rotation, a node at y = 1 and an offset of y = -0.25 put the body at y = 0.75;
// WriteToNode undoes this.
btTransform BodyTransform(Vec3 nodePosition, Quat nodeRotation, Vec3 centerOfMass) {
    return btTransform(ToBullet(nodeRotation),
                       ToBullet(nodePosition + nodeRotation * centerOfMass));
}
#endif

}  // namespace

// The world lists this component by raw pointer, so it has to leave that list before its memory
// goes.
Rigidbody::~Rigidbody() {
    Detach();
}

void Rigidbody::OnEnable() {
    _link.world = PhysicsWorld::Join(*this, TYPE_NAME, _link.warned);
    if (_link.world == nullptr) {
        return;
    }
    // CreateBody reaches Bullet through _link.world, so the world is set first. The component is
    // listed only once its body exists, because SyncFromNode uses the body without a null check.
    CreateBody();
    _link.world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    Detach();
}

// The order matters: the velocities are read while the body still exists, and DestroyBody needs
// the world pointer, which is therefore cleared last. The null pointer then makes a repeated call
// return at once, so OnDisable, the destructor and the world's destructor can each call this.
void Rigidbody::Detach() {
    if (_link.world == nullptr) {
        return;
    }
    _velocity = Velocity();
    _angularVelocity = AngularVelocity();
    _link.world->RemoveBody(*this);
    DestroyBody();
    _link.world = nullptr;
}

void Rigidbody::SetMass(float mass) {
    // Negated so that a NaN mass is caught as well as zero and negative ones.
    if (!(mass > 0.0f)) {
        Log::Warning(Describe(*this) + ": mass " + std::to_string(mass) +
                     " is not positive; 1 kg is used");
        mass = 1.0f;
    }
    _mass = mass;
#if CARFACTORY_HAS_BULLET
    if (_link.body != nullptr && !_isKinematic) {
        btRigidBody& body = *_link.body->body;
        // Mass changes in place, without RebuildBody. The inertia depends on it and is recomputed
        // too, and the world-space tensor is refreshed because AddTorque may read it before the
        // next step.
        body.setMassProps(_mass, BoxInertia(_mass, _size * glm::abs(Node().LossyScale())));
        body.updateInertiaTensor();
        body.activate(true);
    }
#endif
}

void Rigidbody::SetCenterOfMass(Vec3 localOffset) {
    _centerOfMass = localOffset;
    // The offset is built into both the box's place in the compound shape and the body's
    // transform, so it can't be changed on a live body.
    RebuildBody();
}

Vec3 Rigidbody::WorldCenterOfMass() const {
#if CARFACTORY_HAS_BULLET
    // The body answers while there is one, so after game code moves the node this still gives the
    // old place until the next SyncFromNode.
    if (_link.body != nullptr) {
        return FromBullet(_link.body->body->getCenterOfMassPosition());
    }
#endif
    return Node().Position() + Node().Rotation() * _centerOfMass;
}

Vec3 Rigidbody::Velocity() const {
#if CARFACTORY_HAS_BULLET
    if (_link.body != nullptr) {
        return FromBullet(_link.body->body->getLinearVelocity());
    }
#endif
    return _velocity;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    // Stored even without a body, so that a velocity set while disabled reaches the next dynamic
    // body through CreateBody.
    _velocity = velocity;
#if CARFACTORY_HAS_BULLET
    if (_link.body != nullptr && !_isKinematic) {
        _link.body->body->setLinearVelocity(ToBullet(velocity));
        // A sleeping body isn't moved by Bullet, so it has to be woken for the new velocity to
        // show.
        _link.body->body->activate(true);
    }
#endif
}

Vec3 Rigidbody::AngularVelocity() const {
#if CARFACTORY_HAS_BULLET
    if (_link.body != nullptr) {
        return FromBullet(_link.body->body->getAngularVelocity());
    }
#endif
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 angularVelocity) {
    _angularVelocity = angularVelocity;
#if CARFACTORY_HAS_BULLET
    if (_link.body != nullptr && !_isKinematic) {
        _link.body->body->setAngularVelocity(ToBullet(angularVelocity));
        _link.body->body->activate(true);
    }
#endif
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
    // The turning part is w x r: a body spinning at (0, 2, 0) adds (0, 0, -6) at a point 3 m along
    // +x from its centre of mass.
    return Velocity() + glm::cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    RebuildBody();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) {
        return;
    }
    _isKinematic = kinematic;
    // RebuildBody reads the old body's velocities before dropping it, so a body that turns dynamic
    // starts with the motion it had as a kinematic one.
    RebuildBody();
}

void Rigidbody::SetBox(Vec3 size, Vec3 center) {
    _size = size;
    _center = center;
    RebuildBody();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
#if CARFACTORY_HAS_BULLET
    if (_link.body == nullptr || _isKinematic) {
        return;
    }
    btRigidBody& body = *_link.body->body;
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's division by it: 5 m/s² on 1200 kg is
            // applied as 6000 N. VelocityChange does the same with an impulse.
            body.applyCentralForce(f * _mass);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body.applyCentralImpulse(f * _mass);
            break;
    }
    // Applying a force doesn't wake a body in Bullet; a sleeping one would not respond.
    body.activate(true);
#else
    (void)force;
    (void)mode;
#endif
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
#if CARFACTORY_HAS_BULLET
    if (_link.body == nullptr || _isKinematic) {
        return;
    }
    btRigidBody& body = *_link.body->body;
    const btVector3 f = ToBullet(force);
    // Bullet expects the point relative to the centre of mass, in world axes. The world point
    // itself would give a torque that grows with the distance from the world's origin.
    const btVector3 arm = ToBullet(worldPoint) - body.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            // Only the linear part becomes independent of the mass; the turn still depends on the
            // ratio of mass to inertia.
            body.applyForce(f * _mass, arm);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            body.applyImpulse(f * _mass, arm);
            break;
    }
    body.activate(true);
#else
    (void)force;
    (void)worldPoint;
    (void)mode;
#endif
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
#if CARFACTORY_HAS_BULLET
    if (_link.body == nullptr || _isKinematic) {
        return;
    }
    btRigidBody& body = *_link.body->body;
    const btVector3 t = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // An angular acceleration whatever the inertia: scale by the inertia tensor.
            body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body.applyTorqueImpulse(body.getInvInertiaTensorWorld().inverse() * t);
            break;
    }
    body.activate(true);
#else
    (void)torque;
    (void)mode;
#endif
}

// Remakes the body at the node's current pose while the component stays in the world's list, so
// its place in the step order is kept. Forces added since the last Step go with the old body.
// Without a body there is nothing to do: the next CreateBody reads the new settings.
void Rigidbody::RebuildBody() {
    if (_link.body == nullptr) {
        return;
    }
    _velocity = Velocity();
    _angularVelocity = AngularVelocity();
    DestroyBody();
    CreateBody();
}

#if CARFACTORY_HAS_BULLET

void Rigidbody::CreateBody() {
    // Checked here as well as in SetMass, because a mass loaded through VisitFields doesn't pass
    // through the setter.
    if (!(_mass > 0.0f)) {
        Log::Warning(Describe(*this) + ": mass " + std::to_string(_mass) +
                     " is not positive; 1 kg is used");
        _mass = 1.0f;
    }
    // The absolute value keeps a mirrored node (negative scale) from giving negative extents.
    Vec3 size = glm::abs(_size * Node().LossyScale());
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) {
        Log::Warning(Describe(*this) + ": box size (" + std::to_string(size.x) + ", " +
                     std::to_string(size.y) + ", " + std::to_string(size.z) +
                     ") is not positive in every axis; 0.01 is used there");
        // Lifts just the axes below 0.01: (2, 0, 1) becomes (2, 0.01, 1).
        size = glm::max(size, Vec3(0.01f));
    }
    auto* record = new BulletBody;
    record->centerOfMass = _centerOfMass;
    record->box = std::make_unique<btBoxShape>(ToBullet(size * 0.5f));
    // The body's origin is its centre of mass, so the box hangs in a compound shape at its own
    // offset from there. At scale 1, a centre of y = 0.5 and a centre of mass of y = 0.2 put the
    // box 0.3 above the origin.
    const Vec3 boxOffset = _center * Node().LossyScale() - _centerOfMass;
    record->compound.addChildShape(btTransform(btQuaternion::getIdentity(), ToBullet(boxOffset)),
                                   record->box.get());

    const Vec3 position = Node().Position();
    const Quat rotation = Node().Rotation();
    // Zero mass tells Bullet that forces and contacts don't move the body.
    const float mass = _isKinematic ? 0.0f : _mass;
    btRigidBody::btRigidBodyConstructionInfo info(
        mass, nullptr, &record->compound,
        _isKinematic ? btVector3(0, 0, 0) : BoxInertia(_mass, size));
    info.m_startWorldTransform = BodyTransform(position, rotation, _centerOfMass);
    info.m_friction = _friction;
    info.m_restitution = _restitution;
    // Bullet's defaults put bodies to sleep below 0.8 m/s; a slow car must keep rolling.
    info.m_linearSleepingThreshold = 0.05f;
    info.m_angularSleepingThreshold = 0.05f;
    record->body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *record->body;
    // Stored as Component*, as StaticCollider does, because a void pointer must be cast back to
    // the same type it was made from.
    body.setUserPointer(static_cast<Component*>(this));
    if (_isKinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body must not fall asleep, or Bullet would stop following the poses that
        // SyncFromNode gives it.
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setLinearVelocity(ToBullet(_velocity));
        body.setAngularVelocity(ToBullet(_angularVelocity));
    }
    if (!_useGravity) {
        // Set before addRigidBody, which otherwise gives the body the world's gravity; the flag
        // also keeps later PhysicsWorld::SetGravity calls from reaching it.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    // Recording the starting pose keeps the first SyncFromNode from taking the new body for one
    // that game code moved.
    record->writtenPosition = position;
    record->writtenRotation = rotation;
    _link.body = record;
    _link.world->Bullet().world.addRigidBody(&body);
    if (!_useGravity) {
        body.setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::DestroyBody() {
    if (_link.body == nullptr) {
        return;
    }
    _link.world->Bullet().world.removeRigidBody(_link.body->body.get());
    delete _link.body;
    _link.body = nullptr;
}

void Rigidbody::SyncFromNode() {
    BulletBody& record = *_link.body;
    const Vec3 position = Node().Position();
    const Quat rotation = Node().Rotation();
    const bool moved = position != record.writtenPosition || rotation != record.writtenRotation;
    btRigidBody& body = *record.body;
    if (_isKinematic) {
        // Bullet derives the kinematic velocity (for contacts) from the previous pose to this one.
        body.setWorldTransform(BodyTransform(position, rotation, record.centerOfMass));
    } else if (moved) {
        // Both of Bullet's copies of the pose are set, so neither keeps the place from before the
        // teleport. The body is woken because it may have nothing under it now.
        const btTransform transform = BodyTransform(position, rotation, record.centerOfMass);
        body.setWorldTransform(transform);
        body.setInterpolationWorldTransform(transform);
        body.activate(true);
    }
    record.writtenPosition = position;
    record.writtenRotation = rotation;
    // Cleared before the wheels cast: CastSuspension counts the grounded wheels up again, and
    // ApplyForces divides the body's mass by the total.
    record.groundedWheels = 0;
}

void Rigidbody::WriteToNode(float fixedDeltaTime) {
    if (_isKinematic) {
        return;
    }
    BulletBody& record = *_link.body;
    btRigidBody& body = *record.body;
    if (_drag > 0.0f) {
        // Dividing can't reverse the motion, however strong the drag: drag 100 at a 0.02 s step
        // leaves a third of the velocity, where subtracting drag * step * velocity would turn it
        // around.
        body.setLinearVelocity(body.getLinearVelocity() / (1.0f + _drag * fixedDeltaTime));
    }
    if (_angularDrag > 0.0f) {
        body.setAngularVelocity(body.getAngularVelocity() / (1.0f + _angularDrag * fixedDeltaTime));
    }
    const btTransform& transform = body.getWorldTransform();
    const Quat rotation = glm::normalize(FromBullet(transform.getRotation()));
    // The inverse of BodyTransform, with the offset the body was built with. The rotation is
    // normalised first so that rounding errors don't reach the node.
    const Vec3 position = FromBullet(transform.getOrigin()) - rotation * record.centerOfMass;
    SceneNode& node = Node();
    node.SetPositionAndRotation(position, rotation);
    // Read back: the node may round what it was given (a parent's space), and the next Step
    // compares against exactly what it holds.
    record.writtenPosition = node.Position();
    record.writtenRotation = node.Rotation();
}

#else

// Without Bullet, Join returns null and OnEnable stops before making a body, so these exist only
// to let the shared code above link.
void Rigidbody::CreateBody() {}
void Rigidbody::DestroyBody() {}
void Rigidbody::SyncFromNode() {}
void Rigidbody::WriteToNode(float) {}

#endif

}  // namespace engine
