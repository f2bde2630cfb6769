// Camera: matrices and screen conversions from the node's pose and the lens.
#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/camera_brain.h"
#include "engine/core/log.h"
#include "engine/scene/scene_node.h"

namespace engine {

namespace {

// Staying above zero keeps the half-angle's tangent usable as a divisor in WorldToScreenPoint;
// staying below 180 keeps it finite.
constexpr float MIN_FOV = 1e-3f;
constexpr float MAX_FOV = 179.0f;

// A screen with no width or height counts as square, so nothing divides by zero.
float AspectOf(Vec2 screenSize) {
    return screenSize.y > 0.0f && screenSize.x > 0.0f ? screenSize.x / screenSize.y : 1.0f;
}

}  // namespace

Camera* Camera::Main() {
    if (CameraBrain* brain = CameraBrain::Current()) {
        return brain->MainCamera();
    }
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("Camera::Main: no camera brain is current; there is no main camera");
    }
    return nullptr;
}

// The authored values are copied first because the setters overwrite the fields; comparing
// afterwards shows whether anything was clamped. The fit aspect is not checked here, as
// VerticalFieldOfView treats zero or less as off.
void Camera::OnAfterDeserialize() {
    const float fov = _fieldOfView, nearClip = _nearClip, farClip = _farClip;
    SetFieldOfView(fov);
    SetClipPlanes(nearClip, farClip);
    if (fov != _fieldOfView || nearClip != _nearClip || farClip != _farClip) {
        Log::Warning("Camera: authored lens (fieldOfView " + std::to_string(fov) + ", nearClip " +
                     std::to_string(nearClip) + ", farClip " + std::to_string(farClip) +
                     ") is out of range; using fieldOfView " + std::to_string(_fieldOfView) +
                     ", nearClip " + std::to_string(_nearClip) + ", farClip " +
                     std::to_string(_farClip));
    }
}

void Camera::SetFieldOfView(float degrees) {
    _fieldOfView = std::clamp(degrees, MIN_FOV, MAX_FOV);
}

// Near is settled first because the limit on far derives from it: near 0.3 with far 0.1 gives far
// 0.3003, so the planes never coincide.
void Camera::SetClipPlanes(float nearClip, float farClip) {
    _nearClip = std::max(nearClip, 1e-4f);
    _farClip = std::max(farClip, _nearClip * 1.001f);
}

// The inverse of the node's pose: the world is first moved so the camera is at the origin, then
// turned back. The conjugate is the inverse only for a unit rotation.
Mat4 Camera::ViewMatrix() const {
    const SceneNode& node = Node();
    return glm::mat4_cast(glm::conjugate(node.Rotation())) *
           glm::translate(Mat4(1.0f), -node.Position());
}

// With a fit aspect of 0.5, a field of view of 60 and a screen of 0.25, the half-angle's tangent
// doubles from 0.577 to 1.155, giving about 98 degrees. Wider screens keep the 60.
float Camera::VerticalFieldOfView(float aspect) const {
    const float fov = std::clamp(_fieldOfView, MIN_FOV, MAX_FOV);
    if (_fitAspect <= 0.0f || aspect <= 0.0f || aspect >= _fitAspect) {
        return fov;
    }
    // The same half-width on the plane z = 1 as at the fitted shape.
    const float tanHalf = std::tan(glm::radians(fov) * 0.5f) * _fitAspect / aspect;
    return std::min(glm::degrees(2.0f * std::atan(tanHalf)), MAX_FOV);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(VerticalFieldOfView(aspect)),
                                 aspect > 0.0f ? aspect : 1.0f, _nearClip, _farClip);
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint, Vec2 screenSize) const {
    const float aspect = AspectOf(screenSize);
    const Vec2 size = glm::max(screenSize, Vec2(1e-6f));
    // Pixels become -1..1 across the screen: on 800 x 600, the point (800, 300) gives (1, 0).
    const Vec2 ndc = screenPoint / size * 2.0f - 1.0f;
    const float tanHalf = std::tan(glm::radians(VerticalFieldOfView(aspect)) * 0.5f);
    // The point of the view-space plane z = 1 under the screen point.
    const Vec3 onPlane(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0f);
    const SceneNode& node = Node();
    const Quat rotation = node.Rotation();
    Ray ray;
    // The point has depth 1, so scaling it by the near distance puts the origin exactly on the
    // near plane. This needs the vector before it is normalized.
    ray.origin = node.Position() + rotation * (onPlane * _nearClip);
    ray.direction = glm::normalize(rotation * onPlane);
    return ray;
}

// Undoes ScreenPointToRay using the same aspect and tangent, so the two must change together. The
// returned z is the true view depth, not the substitute used for dividing.
Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint, Vec2 screenSize) const {
    const SceneNode& node = Node();
    const Vec3 view = glm::conjugate(node.Rotation()) * (worldPoint - node.Position());
    const float aspect = AspectOf(screenSize);
    const float tanHalf = std::tan(glm::radians(VerticalFieldOfView(aspect)) * 0.5f);
    // On the camera plane itself there is no projection; keep the numbers finite.
    const float depth = std::abs(view.z) > 1e-7f ? view.z : 1e-7f;
    const Vec2 ndc(view.x / (depth * tanHalf * aspect), view.y / (depth * tanHalf));
    const Vec2 pixels = (ndc + 1.0f) * 0.5f * screenSize;
    return {pixels.x, pixels.y, view.z};
}

void Camera::OnEnable() {
    if (CameraBrain* brain = CameraBrain::Current()) {
        brain->AddCamera(*this);
    } else {
        // One flag serves all cameras, so only the first one enabled without a brain is named in
        // the log.
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning("Camera on node '" + Node().Name() +
                         "': no camera brain is current; it cannot become the main camera");
        }
    }
}

// No warning here: without a current brain there is no list to leave.
void Camera::OnDisable() {
    if (CameraBrain* brain = CameraBrain::Current()) {
        brain->RemoveCamera(*this);
    }
}

}  // namespace engine
