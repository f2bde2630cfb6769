// Scales a canvas with the screen: the canvas is laid out at a reference resolution and scaled to
// the actual screen, matching its width, its height, or a blend of the two. With match m, the
// scale is 2^lerp(log2(screen.x / ref.x), log2(screen.y / ref.y), m): the blend is made in log
// space, so that doubling one side and halving the other evens out at m = 0.5.
//
// Sits beside a Canvas; only the outermost canvas' scaler counts. Bad authored values (a
// reference side that is not positive, a match outside 0..1) are reported when the component
// wakes and replaced (1080 x 1920, the nearest of 0 and 1).
#pragma once

#include <string>
#include <string_view>

#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class CanvasScaler : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "CanvasScaler";
    static constexpr Vec2 DEFAULT_REFERENCE_RESOLUTION{1080.0f, 1920.0f};

    template <class V>
    void VisitFields(V& v) {
        v("referenceResolution", _referenceResolution);
        v("matchWidthOrHeight", _matchWidthOrHeight);
    }

    // Pixels per canvas unit for a screen of `screenSize` pixels; 1 for a screen with a side
    // that is not positive (a minimised window).
    float ScaleFactor(Vec2 screenSize) const {
        return ComputeScaleFactor(screenSize, _referenceResolution, _matchWidthOrHeight);
    }
    static float ComputeScaleFactor(Vec2 screenSize, Vec2 referenceResolution, float match);

    Vec2 ReferenceResolution() const { return _referenceResolution; }
    // Non-positive sides are replaced by the default resolution's (with a warning).
    void SetReferenceResolution(Vec2 resolution);
    // 0 matches the width, 1 the height; clamped to 0..1.
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);

protected:
    void Awake() override;

private:
    std::string Describe() const;

    Vec2 _referenceResolution = DEFAULT_REFERENCE_RESOLUTION;
    float _matchWidthOrHeight = 0.0f;
};

}  // namespace engine
