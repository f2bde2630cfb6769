/*
 * Differences the node's position twice, into velocity and then acceleration, and turns the result
 * into a smoothed tilt. LateUpdate takes the travel, Push moves roll and pitch towards their
 * clamped targets, and Apply sets them on top of the rest rotation captured in Awake.
 */
#include "game/delivery/vehicle_lean.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/scene_node.h"

namespace game {

void VehicleLean::Awake() {
    _restRotation = Node().LocalRotation();
}

void VehicleLean::OnEnable() {
    _travel.Reset();
    _hasLastVelocity = false;
}

void VehicleLean::LateUpdate() {
    const float deltaTime = DeltaTime();
    if (deltaTime <= 0.0f) {
        return;
    }
    engine::Vec3 travel;
    if (!_travel.Step(Node().Position(), _teleportDistance, travel)) {
        // Otherwise the first velocity after a jump would be compared with one from before it,
        // giving a false acceleration.
        _hasLastVelocity = false;
        return;
    }
    const engine::Vec3 velocity = travel / deltaTime;
    const engine::Vec3 acceleration =
        _hasLastVelocity ? (velocity - _lastVelocity) / deltaTime : engine::VEC3_ZERO;
    _lastVelocity = velocity;
    _hasLastVelocity = true;
    Push(acceleration, deltaTime);
    Apply();
}

void VehicleLean::Push(engine::Vec3 acceleration, float deltaTime) {
    const engine::SceneNode* vehicle = Node().Parent();
    const engine::Quat frame = vehicle != nullptr ? vehicle->Rotation() : engine::QUAT_IDENTITY;
    const float sideways = glm::dot(acceleration, frame * engine::VEC3_RIGHT);
    const float onwards = glm::dot(acceleration, frame * engine::VEC3_FORWARD);
    // With the default fields, a sideways acceleration of 25 aims for 3 degrees, and 50 or more is
    // held at 6.
    const float targetRoll = std::clamp(sideways * _rollPerAcceleration, -_maxDegrees, _maxDegrees);
    const float targetPitch =
        std::clamp(-onwards * _pitchPerAcceleration, -_maxDegrees, _maxDegrees);
    // The exponential makes the follow rate independent of frame length: a response of 6 over 1/60
    // s closes about 9.5% of the gap.
    const float follow = 1.0f - std::exp(-_response * deltaTime);
    _roll += (targetRoll - _roll) * follow;
    _pitch += (targetPitch - _pitch) * follow;
}

void VehicleLean::Apply() {
    const engine::Quat roll = glm::angleAxis(glm::radians(_roll), engine::VEC3_FORWARD);
    const engine::Quat pitch = glm::angleAxis(glm::radians(_pitch), engine::VEC3_RIGHT);
    Node().SetLocalRotation(_restRotation * pitch * roll);
}

}  // namespace game
