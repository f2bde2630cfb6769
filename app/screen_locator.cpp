/*
 * Finds the screen point at which a named node can be tapped. Locate first runs Check on the name
 * and kind, then hands the node to ElementPoint for UI elements or to ObjectPoint for everything
 * else. Failures come back as an empty optional with a reason in why, worded to be put into a
 * longer message. No state is kept, so a moving target gives a new point on each call.
 */
#include "app/screen_locator.h"

#include "engine/camera/camera.h"
#include "engine/collision/collider.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"

namespace app {
namespace {

// Where a tap's ray meets the object: its own collider, else the first one below it.
engine::Vec3 AimPoint(const engine::SceneNode& node) {
    const engine::Collider* collider = node.GetComponent<engine::Collider>();
    if (collider == nullptr) {
        collider = node.GetComponentInChildren<engine::Collider>();
    }
    if (collider == nullptr) {
        return node.Position();
    }
    // The centre is local to the collider's own node, which may be a child of the given one, so
    // that node has to do the transform.
    return collider->Node().TransformPoint(collider->Center());
}

}  // namespace

std::string ScreenLocator::Check(const engine::Scene& scene, TouchKind kind,
                                 const std::string& target) {
    const engine::SceneNode* node = scene.FindNode(target);
    if (node == nullptr) {
        return (kind == TouchKind::TapButton ? "no UI element '" : "no object '") + target + "'";
    }
    // Only buttons need a rectangle. An object target passes as soon as its node exists, even
    // without a collider, because AimPoint falls back to the node's position.
    if (kind == TouchKind::TapButton && node->GetComponent<engine::RectTransform>() == nullptr) {
        return "'" + target + "' is no UI element (it has no RectTransform)";
    }
    return {};
}

std::optional<engine::Vec2> ScreenLocator::Locate(const engine::Scene& scene, TouchKind kind,
                                                  const std::string& target,
                                                  engine::Vec2 screenSize, std::string& why) {
    why = Check(scene, kind, target);
    if (!why.empty()) {
        return std::nullopt;
    }
    // Check has just found this name in the same scene, so the pointer is not null here.
    const engine::SceneNode& node = *scene.FindNode(target);
    return kind == TouchKind::TapButton ? ElementPoint(node, why)
                                        : ObjectPoint(node, screenSize, why);
}

std::optional<engine::Vec2> ScreenLocator::ObjectPoint(const engine::SceneNode& node,
                                                       engine::Vec2 screenSize, std::string& why) {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        why = "there is no main camera to see it through";
        return std::nullopt;
    }
    const engine::Vec3 point = camera->WorldToScreenPoint(AimPoint(node), screenSize);
    // z tells which side of the camera the point is on. Zero or less has no usable x and y, so it
    // is tested before they are returned.
    if (point.z <= 0.0f) {
        why = "it is behind the camera";
        return std::nullopt;
    }
    return engine::Vec2(point.x, point.y);
}

std::optional<engine::Vec2> ScreenLocator::ElementPoint(const engine::SceneNode& node,
                                                        std::string& why) {
    const engine::RectTransform* rect = node.GetComponent<engine::RectTransform>();
    // Check rules this out for calls through Locate, but ElementPoint is public and can be called
    // on its own.
    if (rect == nullptr) {
        why = "it has no RectTransform";
        return std::nullopt;
    }
    const engine::UiRect& screen = rect->ScreenRect();
    if (screen.Size().x <= 0.0f || screen.Size().y <= 0.0f) {
        why = "its rectangle is not on the screen (not laid out yet, or in a world-space canvas)";
        return std::nullopt;
    }
    return screen.Center();
}

}  // namespace app
