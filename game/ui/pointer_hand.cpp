#include "game/ui/pointer_hand.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_node.h"

namespace game {
namespace {

// The tap, as shares of its period: the fall, the press held, then the rise.
constexpr float TAP_FALL_END = 0.35f;
constexpr float TAP_PRESS_END = 0.55f;
constexpr float TAP_RISE_END = 0.85f;
// The ripple grows from this share of its full size and is gone after this share of the period.
constexpr float RIPPLE_START_SCALE = 0.3f;
constexpr float RIPPLE_LENGTH = 0.5f;

float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void PointerHand::Awake() {
    if (const engine::RectTransform* hand = _hand.Get()) {
        _restingPosition = hand->AnchoredPosition();
    }
    if (const engine::Image* ripple = _ripple.Get()) {
        _rippleColor = ripple->Color();
    }
}

void PointerHand::OnEnable() {
    _phase = 0.0f;
    Pose();
}

void PointerHand::Update() {
    const engine::Scene* scene = GetScene();
    const float delta = scene != nullptr ? scene->GetTime().UnscaledDeltaTime() : 0.0f;
    if (_period > 0.0f) {
        _phase = std::fmod(_phase + delta / _period, 1.0f);
    }
    Pose();
}

float PointerHand::TapLift() const {
    if (_phase < TAP_FALL_END) {
        return 1.0f - SmoothStep(_phase / TAP_FALL_END);
    }
    if (_phase < TAP_PRESS_END) {
        return 0.0f;
    }
    return SmoothStep((_phase - TAP_PRESS_END) / (TAP_RISE_END - TAP_PRESS_END));
}

engine::Vec2 PointerHand::HandOffset() const {
    if (_gesture == PointerGesture::Swipe) {
        const float wave = std::sin(2.0f * std::numbers::pi_v<float> * _phase);
        return {_swipeDistance * wave, 0.0f};
    }
    return _lift * TapLift();
}

float PointerHand::HandScale() const {
    if (_gesture == PointerGesture::Swipe) {
        return _pressScale;
    }
    // Down and pressed: the hand shrinks a little as a fingertip squashes on glass.
    return 1.0f + (_pressScale - 1.0f) * (1.0f - TapLift());
}

void PointerHand::Pose() {
    if (engine::RectTransform* hand = _hand.Get()) {
        hand->SetAnchoredPosition(_restingPosition + HandOffset());
        hand->Node().SetLocalScale(engine::Vec3(HandScale()));
    }
    engine::Image* ripple = _ripple.Get();
    if (ripple == nullptr) {
        return;
    }
    // The ripple spreads from the press; while the hand swipes there is none.
    const float since = (_phase - TAP_FALL_END) / RIPPLE_LENGTH;
    const bool showing = _gesture == PointerGesture::Tap && since >= 0.0f && since < 1.0f;
    const float grown = showing ? since : 0.0f;
    ripple->Node().SetLocalScale(
        engine::Vec3(RIPPLE_START_SCALE + (1.0f - RIPPLE_START_SCALE) * grown));
    engine::Vec4 color = _rippleColor;
    color.w = showing ? _rippleColor.w * (1.0f - grown) : 0.0f;
    ripple->SetColor(color);
}

}  // namespace game
