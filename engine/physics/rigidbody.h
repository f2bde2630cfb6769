// A simulated rigid body on a scene node, with a box collision shape. While the component is
// enabled in an active hierarchy it has a body in the current PhysicsWorld: dynamic bodies move
// their node after each physics step; kinematic bodies follow their node, which game code moves.
// Disabling or destroying the component removes the body (its velocity is kept for the next
// enable). Units: kilograms, metres, seconds, newtons; angular values in radians per second about
// world axes. Vectors are in world axes unless named local.
//
// The box is `size` (scaled by the node's scale when the body is made) centred on `center` in the
// node's local space. The centre of mass is `centerOfMass` in the node's axes; it does not follow
// the box. The inertia is the box's about its own centre, so lowering the centre of mass (as a car
// does for stability) does not make the body harder to turn.
//
// Copies (instantiate, duplicate) get the same settings and velocity, and a body of their own when
// they are enabled.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/data/field_traits.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;
struct BulletBody;

enum class ForceMode : uint8_t {
    Force,           // newtons, acting over the next physics step (add it every step)
    Acceleration,    // metres per second squared over the next step, whatever the mass
    Impulse,         // newton-seconds: changes the velocity at once by impulse / mass
    VelocityChange,  // metres per second: changes the velocity at once, whatever the mass
};

template <>
struct EnumNames<ForceMode> {
    static constexpr std::array<std::string_view, 4> NAMES{"Force", "Acceleration", "Impulse",
                                                           "VelocityChange"};
};

class Rigidbody : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "Rigidbody";

    Rigidbody() = default;
    // The default copy: the body link's own copy is empty (see WorldLink).
    Rigidbody(const Rigidbody&) = default;
    ~Rigidbody() override;

    template <class V>
    void VisitFields(V& v) {
        v("mass", _mass);
        v("drag", _drag);
        v("angularDrag", _angularDrag);
        v("useGravity", _useGravity);
        v("isKinematic", _isKinematic);
        v("centerOfMass", _centerOfMass);
        v("size", _size);
        v("center", _center);
        v("friction", _friction);
        v("restitution", _restitution);
    }

    // Kilograms; values that are not positive are replaced by 1 with a message.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    // In the node's axes, metres from the node's origin. Changing it rebuilds the body.
    Vec3 CenterOfMass() const { return _centerOfMass; }
    void SetCenterOfMass(Vec3 localOffset);
    Vec3 WorldCenterOfMass() const;

    // Metres per second. Set on a kinematic body it is ignored (the node's motion decides).
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    // Radians per second about world axes.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 angularVelocity);
    // The world velocity of a point fixed to the body.
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    // Per second: each step the velocity is multiplied by 1 / (1 + drag * step).
    float Drag() const { return _drag; }
    void SetDrag(float drag) { _drag = drag; }
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag) { _angularDrag = drag; }

    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);

    // The box: full extents and centre in the node's local space. Changing it rebuilds the body.
    Vec3 Size() const { return _size; }
    Vec3 Center() const { return _center; }
    void SetBox(Vec3 size, Vec3 center);

    // Forces through the centre of mass. Ignored on kinematic bodies and when not simulated.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // `force` applied at `worldPoint`: it also turns the body about its centre of mass.
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    // Newton-metres about world axes (Impulse: newton-metre-seconds).
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // True while the body is in a world (enabled, and the build simulates).
    bool IsSimulated() const { return _link.body != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class WheelCollider;

    // The world and body of this component. A copy does not share them: it joins a world itself
    // when it is enabled, and logs its own refusal.
    struct WorldLink {
        WorldLink() = default;
        WorldLink(const WorldLink&) {}
        WorldLink& operator=(const WorldLink&) { return *this; }
        PhysicsWorld* world = nullptr;
        BulletBody* body = nullptr;
        bool warned = false;
    };

    // Bullet side, only with Bullet: makes the body at the node's pose, or drops it.
    void CreateBody();
    void DestroyBody();
    // Keeps the velocities, remakes the body from the current settings.
    void RebuildBody();
    // Called by the world before it goes, and by OnDisable.
    void Detach();
    // PhysicsWorld::Step, phases 1 and 4.
    void SyncFromNode();
    void WriteToNode(float fixedDeltaTime);

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    Vec3 _centerOfMass{0.0f};
    Vec3 _size{1.0f};
    Vec3 _center{0.0f};
    float _friction = 0.5f;
    float _restitution = 0.0f;
    // Kept while there is no body, and given to the next one.
    Vec3 _velocity{0.0f};
    Vec3 _angularVelocity{0.0f};
    WorldLink _link;
};

}  // namespace engine
