// A wheel of a physics-mode vehicle, on a child node of the node that carries the Rigidbody (the
// body may also sit higher up, or on the wheel's own node). The wheel node is the top of the
// suspension: each physics step the wheel casts a ray from it along the node's -y, over the
// suspension distance plus the radius, and when the ray meets something other than its own body
// it pushes the body at the contact point:
//   suspension  spring * compression + damper * compression speed, along the node's +y, never
//               pulling (compression is measured from the fully extended suspension);
//   motor       motorTorque / radius along the wheel's forward direction (the node's +z turned
//               by steerAngle about its +y, laid on the ground);
//   brake       up to brakeTorque / radius against the rolling speed, never more than stops it
//               within the step;
//   grip        cancels the sideways sliding of the contact point, shared with the body's other
//               grounded wheels;
// the motor and brake force together limited by forwardFriction x load, the grip by
// sidewaysFriction x load (load: the suspension force). The tyre forces act `forceAppPointDistance`
// above the contact point (0: at it; raise it towards the centre of mass to make the vehicle
// roll less in turns).
//
// This is our own raycast suspension rather than Bullet's btRaycastVehicle: its behaviour is
// written down here in full, it works with any number of wheels added and removed as components,
// and it leaves braking and grip plain enough to tune for a casual game.
//
// Units: metres, newtons, newton-metres, degrees for steerAngle (positive turns right, towards
// the node's +x). Ground contact is from the last physics step.
#pragma once

#include <string_view>

#include "engine/core/object.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
class SceneNode;
struct BulletWorld;

// A wheel's ground contact, as of the last physics step.
struct WheelHit {
    Vec3 point{0.0f};            // where the ray met the ground, world
    Vec3 normal{0.0f};           // the ground's normal there
    Vec3 forwardDir{0.0f};       // the wheel's rolling direction on the ground
    Vec3 sidewaysDir{0.0f};      // the wheel's sideways direction on the ground (to its right)
    float force = 0.0f;          // suspension force, newtons
    float forwardSpeed = 0.0f;   // metres per second of the body over the ground along forwardDir
    float sidewaysSpeed = 0.0f;  // the same along sidewaysDir (sliding)
    Ref<SceneNode> collider;     // the node of what the wheel stands on
};

class WheelCollider : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "WheelCollider";

    WheelCollider() = default;
    // The default copy: settings and torques; the copy's contact state and world link start
    // empty.
    WheelCollider(const WheelCollider&) = default;
    ~WheelCollider() override;

    template <class V>
    void VisitFields(V& v) {
        v("radius", _radius);
        v("suspensionDistance", _suspensionDistance);
        v("spring", _spring);
        v("damper", _damper);
        v("forwardFriction", _forwardFriction);
        v("sidewaysFriction", _sidewaysFriction);
        v("forceAppPointDistance", _forceAppPointDistance);
    }

    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    float SuspensionDistance() const { return _suspensionDistance; }
    void SetSuspensionDistance(float distance) { _suspensionDistance = distance; }
    // Newtons per metre of compression; newtons per metre per second.
    float Spring() const { return _spring; }
    float Damper() const { return _damper; }
    void SetSuspension(float spring, float damper) {
        _spring = spring;
        _damper = damper;
    }
    void SetFriction(float forwardFriction, float sidewaysFriction) {
        _forwardFriction = forwardFriction;
        _sidewaysFriction = sidewaysFriction;
    }
    void SetForceAppPointDistance(float metres) { _forceAppPointDistance = metres; }

    // Driving inputs, read every physics step: newton-metres (negative motor torque drives
    // backwards; brake torque counts as its size) and degrees.
    float MotorTorque() const { return _motorTorque; }
    void SetMotorTorque(float torque) { _motorTorque = torque; }
    float BrakeTorque() const { return _brakeTorque; }
    void SetBrakeTorque(float torque) { _brakeTorque = torque; }
    float SteerAngle() const { return _steerAngle; }
    void SetSteerAngle(float degrees) { _steerAngle = degrees; }

    // The contact of the last physics step; false (and `hit` untouched) when the wheel is in the
    // air or not simulated.
    bool GetGroundHit(WheelHit& hit) const;
    bool IsGrounded() const { return _state.grounded; }
    // Where the visible wheel goes: its centre (down the suspension as far as the ground lets it)
    // and rotation (the node's, turned by the steer angle and spun by rolling about its +x).
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    // Rolling speed, revolutions per minute.
    float Rpm() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    struct State {
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
        PhysicsWorld* world = nullptr;
        bool warned = false;
        bool warnedNoBody = false;
        Ref<Rigidbody> body;
        bool grounded = false;
        WheelHit hit;
        // Distance from the node down to the wheel centre, in [0, suspensionDistance].
        float extension = 0.0f;
        // Metres the suspension is pushed in from full extension (CastSuspension to ApplyForces).
        float compression = 0.0f;
        float spinAngle = 0.0f;  // radians
        float spinSpeed = 0.0f;  // radians per second
    };

    void Detach();
    // PhysicsWorld::Step, phase 2: first every wheel casts (and counts itself on its body), then
    // every wheel pushes its body.
    void CastSuspension(BulletWorld& world);
    void ApplyForces(float fixedDeltaTime);
    // After the Bullet step: advances the visible spin.
    void AdvanceSpin(float fixedDeltaTime);
    Rigidbody* FindBody();

    float _radius = 0.5f;
    float _suspensionDistance = 0.3f;
    float _spring = 35000.0f;
    float _damper = 4500.0f;
    float _forwardFriction = 1.0f;
    float _sidewaysFriction = 1.0f;
    float _forceAppPointDistance = 0.0f;
    float _motorTorque = 0.0f;
    float _brakeTorque = 0.0f;
    float _steerAngle = 0.0f;
    State _state;
};

}  // namespace engine
