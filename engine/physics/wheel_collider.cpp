// WheelCollider: the raycast suspension and tyre forces described in the header.
#include "engine/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_node.h"

namespace engine {
namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

#if CARFACTORY_HAS_BULLET
// The closest hit along the ray that is not the wheel's own body.
struct GroundRayCallback : btCollisionWorld::ClosestRayResultCallback {
    GroundRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* own)
        : ClosestRayResultCallback(from, to), ownBody(own) {}

    // Rejects the own body before its shape is tested, so it can't hide the ground behind it.
    // Other objects still go through Bullet's group and mask check.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == ownBody) {
            return false;
        }
        return ClosestRayResultCallback::needsCollision(proxy);
    }

    const btCollisionObject* ownBody;
};
#endif

}  // namespace

WheelCollider::~WheelCollider() {
    Detach();
}

void WheelCollider::OnEnable() {
    _state.world = PhysicsWorld::Join(*this, TYPE_NAME, _state.warned);
    if (_state.world != nullptr) {
        _state.world->AddWheel(*this);
    }
}

void WheelCollider::OnDisable() {
    Detach();
}

void WheelCollider::Detach() {
    if (_state.world == nullptr) {
        return;
    }
    _state.world->RemoveWheel(*this);
    _state.world = nullptr;
    // A disabled wheel then reports no ground hit, and dropping the body makes the next enable
    // search again.
    _state.grounded = false;
    _state.body.Reset();
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!_state.grounded) {
        return false;
    }
    hit = _state.hit;
    return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    const SceneNode& node = Node();
    // In the air the wheel hangs at full suspension travel.
    const float extension = _state.grounded ? _state.extension : _suspensionDistance;
    position = node.Position() - node.Up() * extension;
    // Read from right to left: spin about the axle, then steer about up, then the node's rotation.
    // Spinning after steering would turn the wheel about the unsteered axle.
    rotation = node.Rotation() * glm::angleAxis(glm::radians(_steerAngle), VEC3_UP) *
               glm::angleAxis(_state.spinAngle, VEC3_RIGHT);
}

float WheelCollider::Rpm() const {
    return _state.spinSpeed * 60.0f / TWO_PI;
}

// The parent walk runs only when the cached body is gone or not simulated. The nearest simulated
// Rigidbody wins, starting at the wheel's own node. Finding one rearms the warning, so losing it
// later is logged again.
Rigidbody* WheelCollider::FindBody() {
    if (Rigidbody* cached = _state.body.Get(); cached != nullptr && cached->IsSimulated()) {
        return cached;
    }
    for (SceneNode* node = &Node(); node != nullptr; node = node->Parent()) {
        if (auto* body = node->GetComponent<Rigidbody>(); body != nullptr && body->IsSimulated()) {
            _state.body = body;
            _state.warnedNoBody = false;
            return body;
        }
    }
    _state.body.Reset();
    if (!_state.warnedNoBody) {
        _state.warnedNoBody = true;
        Log::Warning("WheelCollider on node '" + Node().Name() +
                     "': no simulated Rigidbody on it or above it; the wheel does nothing");
    }
    return nullptr;
}

void WheelCollider::AdvanceSpin(float fixedDeltaTime) {
    // On the ground the wheel rolls without slip: 10 m/s at radius 0.5 gives 20 rad/s. In the air
    // a brake stops it at once; otherwise it keeps its last speed, whatever the motor torque.
    if (_state.grounded) {
        _state.spinSpeed = _state.hit.forwardSpeed / std::max(_radius, 1e-3f);
    } else if (std::abs(_brakeTorque) > 0.0f) {
        _state.spinSpeed = 0.0f;
    }
    // Wrapping keeps the angle small, so float precision doesn't fade over a long drive; it is
    // negative when rolling backwards.
    _state.spinAngle = std::fmod(_state.spinAngle + _state.spinSpeed * fixedDeltaTime, TWO_PI);
}

#if CARFACTORY_HAS_BULLET

void WheelCollider::CastSuspension(BulletWorld& world) {
    // Reset first, so that each early return below leaves the wheel in the air.
    _state.grounded = false;
    _state.extension = _suspensionDistance;
    Rigidbody* body = FindBody();
    if (body == nullptr || body->IsKinematic()) {
        return;
    }
    const SceneNode& node = Node();
    const Vec3 top = node.Position();
    const Vec3 up = node.Up();
    const float length = std::max(_suspensionDistance, 0.0f) + std::max(_radius, 0.0f);
    if (!(length > 0.0f)) {
        return;
    }
    const btVector3 from = ToBullet(top);
    const btVector3 to = ToBullet(top - up * length);
    GroundRayCallback ray(from, to, body->_link.body->body.get());
    world.world.rayTest(from, to, ray);
    if (!ray.hasHit()) {
        return;
    }
    // With travel 0.3 and radius 0.35 the ray is 0.65 long; a hit at fraction 0.8 is 0.52 away, so
    // extension is 0.17 and compression 0.13. Closer than the radius, extension stays 0 while
    // compression keeps growing, so the spring pushes harder.
    const float distance = ray.m_closestHitFraction * length;
    _state.grounded = true;
    _state.extension = std::clamp(distance - _radius, 0.0f, _suspensionDistance);
    WheelHit& hit = _state.hit;
    hit.point = FromBullet(ray.m_hitPointWorld);
    hit.normal = glm::normalize(FromBullet(ray.m_hitNormalWorld));
    const Component* owner =
        ray.m_collisionObject != nullptr ? OwnerOf(*ray.m_collisionObject) : nullptr;
    hit.collider = owner != nullptr ? Ref<SceneNode>(&owner->Node()) : Ref<SceneNode>();
    _state.compression = length - distance;
    ++body->_link.body->groundedWheels;
}

void WheelCollider::ApplyForces(float fixedDeltaTime) {
    if (!_state.grounded) {
        return;
    }
    Rigidbody* body = _state.body.Get();
    if (body == nullptr || !body->IsSimulated()) {
        _state.grounded = false;
        return;
    }
    btRigidBody& rigid = *body->_link.body->body;
    // Relies on every wheel having cast already, which is why Step casts and applies in two
    // separate loops.
    const float share = 1.0f / static_cast<float>(std::max(body->_link.body->groundedWheels, 1));
    const SceneNode& node = Node();
    const Vec3 up = node.Up();
    WheelHit& hit = _state.hit;
    const Vec3 n = hit.normal;
    const btVector3 comPosition = rigid.getCenterOfMassPosition();
    const btVector3 contact = ToBullet(hit.point);
    const Vec3 pointVelocity = FromBullet(rigid.getVelocityInLocalPoint(contact - comPosition));

    const float compressionSpeed = -glm::dot(pointVelocity, up);
    // The damper adds load while the body sinks and takes it away on rebound. Spring 30000 at 0.1
    // m and damper 2000 at 0.5 m/s give 4000 N. The floor of zero is there because the ground
    // can't pull.
    const float load = std::max(0.0f, _spring * _state.compression + _damper * compressionSpeed);
    hit.force = load;

    // The wheel's directions on the ground.
    Vec3 forward =
        node.Rotation() * (glm::angleAxis(glm::radians(_steerAngle), VEC3_UP) * VEC3_FORWARD);
    // Flattened onto the contact plane so that tyre forces don't push into or off the ground. If
    // almost nothing is left, the node's forward avoids a division by zero.
    forward -= n * glm::dot(forward, n);
    const float forwardLength = glm::length(forward);
    forward = forwardLength > 1e-6f ? forward / forwardLength : node.Forward();
    const Vec3 sideways = glm::normalize(glm::cross(n, forward));
    hit.forwardDir = forward;
    hit.sidewaysDir = sideways;
    hit.forwardSpeed = glm::dot(pointVelocity, forward);
    hit.sidewaysSpeed = glm::dot(pointVelocity, sideways);

    // The part of the body's mass this wheel moves along a direction at the contact.
    const auto sharedMass = [&](Vec3 direction) {
        // The denominator is the speed change per unit of impulse at the contact, turning
        // included. Without the share, each wheel would cancel the whole body's speed and together
        // they would overshoot.
        const float denominator = rigid.computeImpulseDenominator(contact, ToBullet(direction));
        return denominator > 0.0f ? share / denominator : 0.0f;
    };

    float longitudinal = _motorTorque / std::max(_radius, 1e-3f);
    const float brake = std::abs(_brakeTorque) / std::max(_radius, 1e-3f);
    if (brake > 0.0f) {
        // The force that stops this wheel's share within one step: 2 m/s with 300 kg at 0.02 s is
        // 30000 N. Taking the smaller value lets the brake halt the car but not drive it
        // backwards.
        const float stopping = std::abs(hit.forwardSpeed) * sharedMass(forward) / fixedDeltaTime;
        longitudinal -= std::copysign(std::min(brake, stopping), hit.forwardSpeed);
    }
    const float forwardLimit = std::max(_forwardFriction, 0.0f) * load;
    // Motor and brake together can't exceed friction times load; past that the tyre slips.
    longitudinal = std::clamp(longitudinal, -forwardLimit, forwardLimit);

    const float sidewaysLimit = std::max(_sidewaysFriction, 0.0f) * load;
    // Aims to cancel all sideways speed in one step; the limit is what lets the car slide.
    const float lateral = std::clamp(-hit.sidewaysSpeed * sharedMass(sideways) / fixedDeltaTime,
                                     -sidewaysLimit, sidewaysLimit);

    // applyForce only adds to the body's totals, so the wheels of one Step all read the same
    // velocities and their order doesn't matter.
    rigid.applyForce(ToBullet(up * load), contact - comPosition);
    const Vec3 tyrePoint = hit.point + up * _forceAppPointDistance;
    rigid.applyForce(ToBullet(forward * longitudinal + sideways * lateral),
                     ToBullet(tyrePoint) - comPosition);
    // Only drive or brake force wakes the body; if suspension load did, a parked car could never
    // sleep.
    if (longitudinal != 0.0f) {
        rigid.activate(true);
    }
}

#else

void WheelCollider::CastSuspension(BulletWorld&) {}
void WheelCollider::ApplyForces(float) {}

#endif

}  // namespace engine
