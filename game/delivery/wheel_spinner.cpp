/*
 * Converts the distance a node moves along its rolling direction into a wheel angle. LateUpdate
 * adds each step's radians to a wrapped total and rebuilds the local rotation from the rest pose,
 * so rounding does not build up in the node.
 */
#include "game/delivery/wheel_spinner.h"

#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/scene_node.h"

namespace game {

namespace {

constexpr float FULL_TURN = 2.0f * std::numbers::pi_v<float>;
constexpr float SMALLEST_RADIUS = 1e-4f;

}  // namespace

float WheelSpinner::RollAngle(float distance, float radius) {
    return radius > SMALLEST_RADIUS ? distance / radius : 0.0f;
}

void WheelSpinner::Awake() {
    _restRotation = Node().LocalRotation();
}

void WheelSpinner::OnEnable() {
    // A wheel shown again (a pooled car) starts rolling from where it is now.
    _travel.Reset();
}

engine::Vec3 WheelSpinner::RollDirection() const {
    const engine::SceneNode* parent = Node().Parent();
    const engine::Quat parentRotation =
        parent != nullptr ? parent->Rotation() : engine::QUAT_IDENTITY;
    // Takes the rest pose, not the current rotation, because the spin would swing the forward axis
    // round with the wheel.
    return parentRotation * _restRotation * engine::VEC3_FORWARD;
}

void WheelSpinner::LateUpdate() {
    engine::SceneNode& node = Node();
    engine::Vec3 travel;
    if (!_travel.Step(node.Position(), _teleportDistance, travel)) {
        return;
    }
    _angle = std::fmod(_angle + RollAngle(glm::dot(travel, RollDirection()), _radius), FULL_TURN);
    // fmod keeps the sign of its dividend: reversing by 0.3 from 0.1 gives -0.2, which becomes
    // about 6.08.
    if (_angle < 0.0f) {
        _angle += FULL_TURN;
    }
    node.SetLocalRotation(_restRotation * glm::angleAxis(_angle, engine::VEC3_RIGHT));
}

}  // namespace game
