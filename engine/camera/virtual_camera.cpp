// VirtualCamera: target tracking and the smooth shake.
#include "engine/camera/virtual_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/camera/camera_brain.h"
#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene_node.h"

namespace engine {

namespace {

// Hands out the order in which cameras were enabled or raised, for priority ties.
uint64_t nextActivationOrder = 1;

// A value in [-1, 1] for a lattice point of one noise channel.
float LatticeValue(uint32_t seed, int64_t cell) {
    // Seed and cell are scrambled into one hash, so neighbouring cells and channels look unrelated
    // yet the same pair always repeats its value. The unsigned arithmetic wraps by design.
    uint64_t h = static_cast<uint64_t>(cell) * 0x9E3779B97F4A7C15ull ^
                 (static_cast<uint64_t>(seed) + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 29;
    // The top 24 bits fit a float exactly: 0 gives -1, 2^23 gives 0, and the largest value lands
    // just below 1.
    return static_cast<float>(h >> 40) / static_cast<float>(1ull << 23) - 1.0f;
}

// One-dimensional value noise: random values at whole times, blended with a quintic curve so
// the shake has no kinks (continuous speed and acceleration).
float SmoothNoise(uint32_t seed, double time) {
    // The whole part is subtracted in double, so the fraction stays fine-grained even after the
    // time has grown large.
    const double cell = std::floor(time);
    const float f = static_cast<float>(time - cell);
    const float a = LatticeValue(seed, static_cast<int64_t>(cell));
    const float b = LatticeValue(seed, static_cast<int64_t>(cell) + 1);
    const float w = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    return a + (b - a) * w;
}

}  // namespace

void VirtualCamera::SetPriority(int priority) {
    // Compare before the assignment below: going from 10 to 12 takes a new order, while 12 to 10
    // or an equal value keeps the old one.
    if (priority > _priority) {
        _activationOrder = nextActivationOrder++;
    }
    _priority = priority;
}

bool VirtualCamera::IsLive() const {
    const CameraBrain* brain = CameraBrain::Current();
    return brain != nullptr && brain->LiveCamera() == this;
}

void VirtualCamera::SetFollow(SceneNode* target, Vec3 offset, engine::FollowSpace space) {
    _follow = target;
    _followOffset = offset;
    _followSpace = space;
}

void VirtualCamera::SetLookAt(SceneNode* target, Vec3 offset, engine::FollowSpace space) {
    _lookAt = target;
    _lookAtOffset = offset;
    _lookAtSpace = space;
}

void VirtualCamera::SetFieldOfView(float degrees) {
    // Authored data reaches the field without passing through here, so UpdatePose clamps again.
    _fieldOfView = std::clamp(degrees, 1e-3f, 179.0f);
}

void VirtualCamera::SetNoise(Vec3 positionAmplitude, Vec3 rotationAmplitude, float frequency) {
    _noisePositionAmplitude = positionAmplitude;
    _noiseRotationAmplitude = rotationAmplitude;
    _noiseFrequency = std::max(frequency, 0.0f);
}

void VirtualCamera::SetNoiseAmplitudeGain(float gain) {
    _noiseAmplitudeGain = std::max(gain, 0.0f);
}

void VirtualCamera::OnEnable() {
    _activationOrder = nextActivationOrder++;
    if (CameraBrain* brain = CameraBrain::Current()) {
        brain->AddVirtualCamera(*this);
    } else {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning("VirtualCamera on node '" + Node().Name() +
                         "': no camera brain is current; it can never go live");
        }
    }
}

void VirtualCamera::OnDisable() {
    if (CameraBrain* brain = CameraBrain::Current()) {
        brain->RemoveVirtualCamera(*this);
    }
}

void VirtualCamera::UpdatePose(float deltaTime) {
    SceneNode& node = Node();
    Vec3 position = node.Position();
    Quat rotation = node.Rotation();
    if (const SceneNode* follow = _follow.Get()) {
        // Only the rotation is applied: with the target turned 90 degrees about +y, an offset of
        // (0, 0, -5) becomes (-5, 0, 0).
        const Vec3 offset = _followSpace == FollowSpace::Target ? follow->Rotation() * _followOffset
                                                                : _followOffset;
        position = follow->Position() + offset;
    }
    if (const SceneNode* lookAt = _lookAt.Get()) {
        const Vec3 offset = _lookAtSpace == FollowSpace::Target ? lookAt->Rotation() * _lookAtOffset
                                                                : _lookAtOffset;
        // Measured from the followed position, so the follow step has to come first.
        const Vec3 toTarget = lookAt->Position() + offset - position;
        // Sitting on the look-at point there is no direction to face: keep the last one.
        if (glm::dot(toTarget, toTarget) > 1e-12f) {
            // The threshold is on the squared length, so directions shorter than about 1e-6 units
            // are skipped.
            rotation = LookRotation(toTarget, VEC3_UP);
        }
    }
    // With neither target set the node is not written, leaving its transform to whoever else moves
    // it.
    if (_follow.Id().index != 0 || _lookAt.Id().index != 0) {
        node.SetPositionAndRotation(position, rotation);
    }

    _pose.position = position;
    _pose.rotation = rotation;
    _pose.fieldOfView = std::clamp(_fieldOfView, 1e-3f, 179.0f);

    const float gain = std::max(_noiseAmplitudeGain, 0.0f);
    // Scaling each step, not the total, keeps the shake from jumping when the frequency changes.
    // Half a second at 2 Hz advances one lattice cell. Time also runs while the gain is 0.
    _noiseTime += static_cast<double>(deltaTime) * std::max(_noiseFrequency, 0.0f);
    if (gain > 0.0f) {
        // Each seed owns eight channels and uses six, so seed 1 takes 8 to 13 and shares none with
        // seed 2.
        const uint32_t seed = static_cast<uint32_t>(_noiseSeed) * 8u;
        Vec3 shift, turn;
        for (int axis = 0; axis < 3; ++axis) {
            shift[axis] = SmoothNoise(seed + axis, _noiseTime) * _noisePositionAmplitude[axis];
            turn[axis] = SmoothNoise(seed + 3 + axis, _noiseTime) * _noiseRotationAmplitude[axis];
        }
        // Both offsets go on the stored pose after the node was written, so shake never
        // accumulates in the next update's starting pose.
        _pose.position += rotation * (shift * gain);
        _pose.rotation = rotation * QuatFromEuler(turn * gain);
    }
}

}  // namespace engine
