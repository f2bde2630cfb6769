// CanvasScaler: the scale factor of a canvas for a screen size, and checks of its settings.
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_node.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vec2 screenSize, Vec2 referenceResolution, float match) {
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f && referenceResolution.x > 0.0f &&
          referenceResolution.y > 0.0f)) {
        return 1.0f;
    }
    const float m = std::clamp(match, 0.0f, 1.0f);
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    const float scale = std::exp2(logWidth + (logHeight - logWidth) * m);
    // Absurd ratios could underflow or overflow; the canvas divides by the result.
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
    _referenceResolution = resolution;
    if (!(resolution.x > 0.0f && resolution.y > 0.0f)) {
        Log::Warning(Describe() + ": reference resolution " + std::to_string(resolution.x) + " x " +
                     std::to_string(resolution.y) + " needs positive sides; 1080 x 1920 is used");
        _referenceResolution = DEFAULT_REFERENCE_RESOLUTION;
    }
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    // NaN goes to 0 (match the width).
    _matchWidthOrHeight = match >= 0.0f ? std::min(match, 1.0f) : 0.0f;
}

void CanvasScaler::Awake() {
    SetReferenceResolution(_referenceResolution);
    const float match = _matchWidthOrHeight;
    SetMatchWidthOrHeight(match);
    if (match != _matchWidthOrHeight) {
        Log::Warning(Describe() + ": matchWidthOrHeight " + std::to_string(match) +
                     " is outside 0..1; " + std::to_string(_matchWidthOrHeight) + " is used");
    }
}

std::string CanvasScaler::Describe() const {
    // Type() is set once the component is attached to a node.
    return Type() != nullptr ? "CanvasScaler on node '" + Node().Name() + "'" : "CanvasScaler";
}

}  // namespace engine
