// CameraBrain: choosing the live virtual camera and blending the main camera between shots.
#include "engine/camera/camera_brain.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/scene/scene_node.h"

namespace engine {

namespace {

// Drives the main camera from whichever virtual camera wins on priority. Components add and remove
// themselves through the Add and Remove methods, and LateUpdate does the rest in a fixed order:
// pose every active virtual camera, choose the live one, start or advance a blend, then write the
// result to the main camera's node and lens. _output carries the last result from one update to
// the next, which is what a new blend starts from. This pointer does not own the brain; the
// destructor clears it.
CameraBrain* current = nullptr;

constexpr float BLEND_END_SLACK = 1e-4f;  // seconds

// Also sweeps out references that no longer resolve. The Add methods call it before appending, so
// a camera is listed once at most and adding it again moves it to the end.
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, const T* item) {
    std::erase_if(list, [item](const Ref<T>& ref) {
        const T* target = ref.Get();
        return target == nullptr || target == item;
    });
}

float EaseInOut(float t) {
    return t * t * (3.0f - 2.0f * t);
}

CameraPose Blend(const CameraPose& from, const CameraPose& to, float weight) {
    CameraPose pose;
    pose.position = glm::mix(from.position, to.position, weight);
    pose.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, weight));
    pose.fieldOfView = glm::mix(from.fieldOfView, to.fieldOfView, weight);
    return pose;
}

}  // namespace

// Destroying a brain that is not current leaves the current one in place.
CameraBrain::~CameraBrain() {
    if (current == this) {
        current = nullptr;
    }
}

CameraBrain* CameraBrain::Current() {
    return current;
}

void CameraBrain::MakeCurrent() {
    current = this;
}

// The comparison also turns NaN into 0, so a blend never starts with an unusable duration.
void CameraBrain::SetDefaultBlendTime(float seconds) {
    _defaultBlendTime = seconds > 0.0f ? seconds : 0.0f;
}

void CameraBrain::AddCamera(Camera& camera) {
    RemoveFrom(_cameras, &camera);
    _cameras.emplace_back(camera);
}

void CameraBrain::RemoveCamera(Camera& camera) {
    RemoveFrom(_cameras, &camera);
}

void CameraBrain::AddVirtualCamera(VirtualCamera& camera) {
    RemoveFrom(_virtualCameras, &camera);
    _virtualCameras.emplace_back(camera);
}

void CameraBrain::RemoveVirtualCamera(VirtualCamera& camera) {
    RemoveFrom(_virtualCameras, &camera);
}

VirtualCamera* CameraBrain::LiveCamera() const {
    return _live.Get();
}

// List order is enable order. Activity and tag are tested on each call, so a retagged or
// deactivated camera takes effect without registering again.
Camera* CameraBrain::MainCamera() const {
    for (const Ref<Camera>& ref : _cameras) {
        Camera* camera = ref.Get();
        if (camera != nullptr && camera->IsActiveAndEnabled() &&
            camera->Node().CompareTag(Camera::MAIN_CAMERA_TAG)) {
            return camera;
        }
    }
    return nullptr;
}

// Among priority 10 with order 3, priority 10 with order 7 and priority 5 with order 9, the second
// wins: order matters only between equal priorities.
VirtualCamera* CameraBrain::ChooseLive() const {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : _virtualCameras) {
        VirtualCamera* camera = ref.Get();
        if (camera == nullptr || !camera->IsActiveAndEnabled()) {
            continue;
        }
        if (best == nullptr || camera->Priority() > best->Priority() ||
            (camera->Priority() == best->Priority() &&
             camera->ActivationOrder() > best->ActivationOrder())) {
            best = camera;
        }
    }
    return best;
}

void CameraBrain::LateUpdate(float deltaTime) {
    const float dt = std::max(deltaTime, 0.0f);
    // All poses are brought up to date before the choice, so a camera that goes live in this
    // update already has a fresh one.
    for (const Ref<VirtualCamera>& ref : _virtualCameras) {
        VirtualCamera* camera = ref.Get();
        if (camera != nullptr && camera->IsActiveAndEnabled()) {
            camera->UpdatePose(dt);
        }
    }

    VirtualCamera* live = ChooseLive();
    if (live != _live.Get()) {
        // Must be read before _live is replaced. It looks at the stored id, not at whether the old
        // camera still resolves.
        const bool hadLive = _live.Id().index != 0;
        _live = live;
        _blending = live != nullptr && hadLive && _defaultBlendTime > 0.0f;
        if (_blending) {
            // _output still holds the previous update's result here, so this has to come before
            // the live pose overwrites it below. That lets an interrupted blend carry on from
            // where it was without a jump.
            _blendFrom = _output;
            _blendElapsed = 0.0f;
            _blendDuration = _defaultBlendTime;
        }
    }
    if (live == nullptr) {
        // Nothing to drive; a later camera starts with a cut.
        _live.Reset();
        _blending = false;
        return;
    }

    _output = live->Pose();
    if (_blending) {
        _blendElapsed += dt;
        // Frame times summed in floats fall a hair short of the blend time; within a tenth of a
        // millisecond counts as done, so a blend of N frames ends on its Nth frame.
        const float t = _blendElapsed + BLEND_END_SLACK >= _blendDuration
                            ? 1.0f
                            : _blendElapsed / _blendDuration;
        // The start pose stays frozen while the end pose is read anew each update. With a duration
        // of 2 and steps of 0.5, t runs 0.25, 0.5, 0.75, 1, and the last step yields the live pose
        // and ends the blend.
        _output = Blend(_blendFrom, live->Pose(), EaseInOut(t));
        _blending = t < 1.0f;
    }

    // Looked up only after the blend has advanced, so _output and the blend clock keep running
    // while there is no main camera.
    Camera* main = MainCamera();
    if (main == nullptr) {
        if (!_warnedNoMainCamera) {
            _warnedNoMainCamera = true;
            Log::Warning(
                "CameraBrain: no active Camera on a node tagged 'MainCamera'; the live "
                "virtual camera '" +
                live->Node().Name() + "' drives nothing");
        }
        return;
    }
    main->Node().SetPositionAndRotation(_output.position, _output.rotation);
    main->SetFieldOfView(_output.fieldOfView);
}

}  // namespace engine
