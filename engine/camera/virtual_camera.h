// A camera shot the CameraBrain can put on the main camera: a pose (the node's own, or computed
// from a follow target and a look-at target), a lens, and a shake. Only the live virtual camera
// (see CameraBrain) drives the main camera; the others still track their targets so a blend to
// them starts from where they are now.
//
// Each brain update (CameraBrain::LateUpdate, after components' LateUpdate):
//   - with a follow target, the node moves to the target's position plus `followOffset`, taken in
//     world axes (FollowSpace::World) or in the target's axes (FollowSpace::Target, the offset
//     turns with the target; scale is ignored);
//   - with a look-at target, the node turns so +z faces the target's position + `lookAtOffset`,
//     +y up; the offset is taken in world axes (`lookAtSpace` World) or in the look-at target's
//     axes (Target: a point ahead of a vehicle stays ahead of it, and so keeps its place on
//     screen, however the vehicle turns; scale is ignored);
//   - noise is added on top of that pose for the output only (the node itself never shakes):
//     a smooth pseudo-random offset of up to `noisePositionAmplitude` (world units, camera axes)
//     and `noiseRotationAmplitude` (degrees about the camera's x, y, z), changing about
//     `noiseFrequency` times a second, all scaled by the amplitude gain. Gain 0 is still.
// A destroyed target is simply no longer followed. The node's own pose is used otherwise.
//
// Priority ties: the camera enabled or raised (SetPriority to a higher value) most recently wins.
// Virtual cameras register with CameraBrain::Current() when enabled; without one they log once.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/camera/camera_pose.h"
#include "engine/core/object.h"
#include "engine/data/field_traits.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class SceneNode;

// The axes an offset from a target is taken in (followSpace, lookAtSpace).
enum class FollowSpace : uint8_t {
    World,   // the offset in world axes
    Target,  // the offset in the target's axes
};

template <>
struct EnumNames<FollowSpace> {
    static constexpr std::array<std::string_view, 2> NAMES{"World", "Target"};
};

class VirtualCamera : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "VirtualCamera";

    VirtualCamera() = default;
    VirtualCamera(const VirtualCamera&) = default;

    template <class V>
    void VisitFields(V& v) {
        v("priority", _priority);
        v("follow", _follow);
        v("followOffset", _followOffset);
        v("followSpace", _followSpace);
        v("lookAt", _lookAt);
        v("lookAtOffset", _lookAtOffset);
        v("lookAtSpace", _lookAtSpace);
        v("fieldOfView", _fieldOfView);
        v("noisePositionAmplitude", _noisePositionAmplitude);
        v("noiseRotationAmplitude", _noiseRotationAmplitude);
        v("noiseFrequency", _noiseFrequency);
        v("noiseAmplitudeGain", _noiseAmplitudeGain);
        v("noiseSeed", _noiseSeed);
    }

    int Priority() const { return _priority; }
    // A higher value than before also makes this camera the latest for ties.
    void SetPriority(int priority);
    // Whether the current brain has this camera live.
    bool IsLive() const;

    void SetFollow(SceneNode* target, Vec3 offset,
                   engine::FollowSpace space = engine::FollowSpace::World);
    void SetLookAt(SceneNode* target, Vec3 offset = Vec3(0.0f),
                   engine::FollowSpace space = engine::FollowSpace::World);
    // The offsets as authored or last set, so that a new target can keep them.
    Vec3 FollowOffset() const { return _followOffset; }
    engine::FollowSpace FollowSpace() const { return _followSpace; }
    Vec3 LookAtOffset() const { return _lookAtOffset; }
    engine::FollowSpace LookAtSpace() const { return _lookAtSpace; }
    // Vertical, degrees, kept in (0, 180).
    void SetFieldOfView(float degrees);
    float FieldOfView() const { return _fieldOfView; }

    // Position amplitude in world units, rotation amplitude in degrees, frequency in Hz (>= 0).
    void SetNoise(Vec3 positionAmplitude, Vec3 rotationAmplitude, float frequency);
    // Scales both amplitudes; 0 is still. Negative values count as 0.
    void SetNoiseAmplitudeGain(float gain);
    float NoiseAmplitudeGain() const { return _noiseAmplitudeGain; }

    // The pose of the last brain update, noise included.
    const CameraPose& Pose() const { return _pose; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraBrain;

    // Moves the node after its targets, advances the noise by `deltaTime` seconds and stores
    // the resulting pose. Called by the brain once per update.
    void UpdatePose(float deltaTime);
    uint64_t ActivationOrder() const { return _activationOrder; }

    int _priority = 10;
    Ref<SceneNode> _follow;
    Vec3 _followOffset{0.0f};
    engine::FollowSpace _followSpace = engine::FollowSpace::World;
    Ref<SceneNode> _lookAt;
    Vec3 _lookAtOffset{0.0f};
    engine::FollowSpace _lookAtSpace = engine::FollowSpace::World;
    float _fieldOfView = 60.0f;
    Vec3 _noisePositionAmplitude{0.0f};
    Vec3 _noiseRotationAmplitude{0.0f};
    float _noiseFrequency = 1.0f;
    float _noiseAmplitudeGain = 1.0f;
    int _noiseSeed = 0;

    double _noiseTime = 0.0;
    uint64_t _activationOrder = 0;
    CameraPose _pose;
};

}  // namespace engine
