#include "game/ui/canvas_scaler_ratio_setup.h"

#include "engine/input/screen.h"
#include "engine/scene/scene_node.h"

namespace game {
namespace {

constexpr float MATCH_HEIGHT = 1.0f;
constexpr float MATCH_WIDTH = 0.0f;

}  // namespace

void CanvasScalerRatioSetup::Awake() {
    _canvasScaler = Node().GetComponent<engine::CanvasScaler>();
    engine::CanvasScaler* scaler = _canvasScaler.Get();
    if (scaler == nullptr || engine::Screen::Width() <= 0) {
        return;
    }
    const float ratio =
        static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width());
    // Screens wider than the portrait reference would cut the layout's sides: fit the height.
    const float referenceRatio = _fullHDRes.y / _fullHDRes.x;
    scaler->SetMatchWidthOrHeight(ratio < referenceRatio ? MATCH_HEIGHT : MATCH_WIDTH);
}

}  // namespace game
