#include "game/ui/billboard.h"

#include "engine/scene/scene_node.h"

namespace game {

void Billboard::Awake() {
    TrySetCamera();
}

void Billboard::Start() {
    FaceCamera();
}

void Billboard::LateUpdate() {
    if (_isMoving) {
        TrySetCamera();
        FaceCamera();
    }
}

void Billboard::UpdateBilboard() {
    TrySetCamera();
    FaceCamera();
}

void Billboard::TrySetCamera() {
    if (!_cam) {
        _cam = engine::Camera::Main();
    }
}

void Billboard::FaceCamera() {
    const engine::Camera* camera = _cam.Get();
    if (camera == nullptr) {
        return;
    }
    // Parallel to the camera's view, not towards the camera: a label seen square-on anywhere on
    // the screen.
    engine::SceneNode& node = Node();
    node.LookAt(node.Position() + camera->Node().Forward(), engine::VEC3_UP);
}

}  // namespace game
