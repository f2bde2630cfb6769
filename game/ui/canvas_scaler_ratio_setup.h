// Makes its canvas scaler match the screen's width or height: by height on screens wider than the
// 1080 x 1920 portrait reference, by width otherwise.
#pragma once

#include <string_view>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas_scaler.h"

namespace game {

class CanvasScalerRatioSetup : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "CanvasScalerRatioSetup";

    template <class V>
    void VisitFields(V&) {}

protected:
    void Awake() override;

private:
    const engine::Vec2 _fullHDRes{1080.0f, 1920.0f};
    engine::Ref<engine::CanvasScaler> _canvasScaler;
};

}  // namespace game
