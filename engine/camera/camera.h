// A camera: the lens (vertical field of view, near and far planes) and the clear colour of what
// its node sees. The camera sits at its node's world position and looks along the node's +z,
// with the node's +y up (the node's scale is ignored).
//
// Spaces: view space has +x right, +y up, +z forward (left-handed, like the world). The
// projection maps view depth near..far to clip depth -1..1 (OpenGL clip space). Screen points
// are in pixels with the origin at the BOTTOM-LEFT of the screen, +y up, the same convention as
// the input module's touch positions; (screenSize.x, screenSize.y) is the top-right corner.
//
// Main(): the first Camera, in the order they were enabled, that is active and enabled on a node
// tagged "MainCamera". Cameras register with CameraBrain::Current() when enabled, so the brain
// must be current before they wake; without one Main() logs once and returns null.
#pragma once

#include <algorithm>
#include <string_view>

#include "engine/math/ray.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "Camera";
    static constexpr std::string_view MAIN_CAMERA_TAG = "MainCamera";

    Camera() = default;
    Camera(const Camera&) = default;

    template <class V>
    void VisitFields(V& v) {
        v("fieldOfView", _fieldOfView);
        v("nearClip", _nearClip);
        v("farClip", _farClip);
        v("clearColor", _clearColor);
        v("fitAspect", _fitAspect);
    }

    // Authored lenses out of range are brought back into it (with a warning).
    void OnAfterDeserialize();

    // The main camera, or null (see the banner).
    static Camera* Main();

    // Vertical, degrees; kept in (0, 180).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    // Distances along the view direction in world units, 0 < near < far.
    float NearClip() const { return _nearClip; }
    float FarClip() const { return _farClip; }
    void SetClipPlanes(float nearClip, float farClip);
    // The narrowest width / height that still sees the whole width of the view: on a narrower
    // (taller) screen the vertical field of view opens until the horizontal one is what it is at
    // this shape, so a scene framed for one phone keeps its sides on a taller one. 0 (the
    // default) keeps the vertical field of view at every shape.
    float FitAspect() const { return _fitAspect; }
    void SetFitAspect(float aspect) { _fitAspect = std::max(aspect, 0.0f); }
    // The vertical field of view, in degrees, on a screen of width / height `aspect`.
    float VerticalFieldOfView(float aspect) const;
    // Linear RGBA.
    Vec4 ClearColor() const { return _clearColor; }
    void SetClearColor(Vec4 color) { _clearColor = color; }

    // World to view space, from the node's current pose.
    Mat4 ViewMatrix() const;
    // View to clip space for a viewport of width / height `aspect`.
    Mat4 ProjectionMatrix(float aspect) const;

    // The ray from the near plane through `screenPoint` (pixels, origin bottom-left) of a screen
    // `screenSize` pixels large, in world space with a unit direction. The centre of the screen
    // gives the camera's forward ray.
    Ray ScreenPointToRay(Vec2 screenPoint, Vec2 screenSize) const;
    // Where `worldPoint` appears: x and y in pixels (origin bottom-left), z its depth in front of
    // the camera in world units. A point behind the camera has z <= 0 and its x, y mean nothing.
    Vec3 WorldToScreenPoint(Vec3 worldPoint, Vec2 screenSize) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0f;
    float _nearClip = 0.3f;
    float _farClip = 1000.0f;
    Vec4 _clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    float _fitAspect = 0.0f;
};

}  // namespace engine
