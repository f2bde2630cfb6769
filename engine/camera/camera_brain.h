// Puts the virtual cameras' shots on the main camera. The engine owns one brain and makes it
// current before the scene loads; Camera and VirtualCamera components register with it while
// they are enabled (tests make their own brain).
//
// Frame: the frame loop calls LateUpdate(time.DeltaTime()) once per frame, after every
// component's LateUpdate (so targets have moved for the frame) and before rendering.
//
// Each LateUpdate:
//   1. every enabled virtual camera updates its pose (targets, noise);
//   2. the live camera is the enabled virtual camera with the highest priority; on a tie, the
//      one enabled or raised most recently;
//   3. when the live camera changes from one to another, a blend starts from the main camera's
//      pose at that moment (mid-blend if one was running) to the new camera's pose, which keeps
//      tracking while the blend runs, over DefaultBlendTime() seconds with an ease in-out. The
//      frame of the change already counts towards the blend. The first camera to go live, and
//      every change with a blend time of 0, cuts;
//   4. the main camera (Camera::Main) takes the resulting position, rotation and field of view.
// With no live virtual camera the main camera is left where it is. Without a main camera the
// brain still chooses and blends, and logs once.
// The update allocates nothing.
#pragma once

#include <vector>

#include "engine/camera/camera_pose.h"
#include "engine/core/object.h"

namespace engine {

class Camera;
class VirtualCamera;

class CameraBrain {
public:
    static constexpr float DEFAULT_BLEND_TIME = 2.0f;

    CameraBrain() = default;
    CameraBrain(const CameraBrain&) = delete;
    CameraBrain& operator=(const CameraBrain&) = delete;
    // Stops being current.
    ~CameraBrain();

    static CameraBrain* Current();
    void MakeCurrent();

    // Frame step 9 (see the banner); `deltaTime` in scaled seconds.
    void LateUpdate(float deltaTime);

    // Seconds a change of live camera blends for; 0 cuts. Applies to blends started afterwards.
    float DefaultBlendTime() const { return _defaultBlendTime; }
    void SetDefaultBlendTime(float seconds);

    // The live virtual camera of the last LateUpdate, or null.
    VirtualCamera* LiveCamera() const;
    bool IsBlending() const { return _blending; }
    // The pose put on the main camera by the last LateUpdate.
    const CameraPose& OutputPose() const { return _output; }

    // The first active, enabled Camera (in enable order) on a node tagged "MainCamera", or null.
    Camera* MainCamera() const;

private:
    friend class Camera;
    friend class VirtualCamera;

    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void AddVirtualCamera(VirtualCamera& camera);
    void RemoveVirtualCamera(VirtualCamera& camera);
    VirtualCamera* ChooseLive() const;

    std::vector<Ref<Camera>> _cameras;
    std::vector<Ref<VirtualCamera>> _virtualCameras;
    Ref<VirtualCamera> _live;
    float _defaultBlendTime = DEFAULT_BLEND_TIME;
    bool _blending = false;
    float _blendElapsed = 0.0f;
    float _blendDuration = 0.0f;
    CameraPose _blendFrom;
    CameraPose _output;
    bool _warnedNoMainCamera = false;
};

}  // namespace engine
