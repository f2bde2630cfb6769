// Turns a world-space label to face the same way as the camera: once on its first frame, and every
// frame after all updates when its object moves.
#pragma once

#include <string_view>

#include "engine/camera/camera.h"
#include "engine/scene/component.h"

namespace game {

class Billboard : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "Billboard";

    template <class V>
    void VisitFields(V& v) {
        v("_isMoving", _isMoving);
    }

    void UpdateBilboard();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void FaceCamera();
    void TrySetCamera();

    bool _isMoving = false;
    engine::Ref<engine::Camera> _cam;
};

}  // namespace game
