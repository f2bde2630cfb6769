// The tutorial's hand: a looped gesture played by moving the hand's rectangle (screen or world
// canvas alike) and scaling it.
//   Tap    the hand comes down from `_lift` (an offset in canvas units) onto its resting place,
//          presses (shrinks to `_pressScale`), and rises again; a ripple under the fingertip
//          grows and fades from the moment of the press.
//   Swipe  the hand, pressed, slides from side to side by `_swipeDistance` canvas units either
//          way, the way a finger steers.
// One gesture lasts `_period` seconds of unscaled time; the loop starts over each time the hand
// is shown, so the first thing a player sees is the whole gesture.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/data/field_traits.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

enum class PointerGesture : uint8_t { Tap, Swipe };

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::PointerGesture> {
    static constexpr std::array<std::string_view, 2> NAMES{"Tap", "Swipe"};
};
}  // namespace engine

namespace game {

class PointerHand : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "PointerHand";

    template <class V>
    void VisitFields(V& v) {
        v("_gesture", _gesture);
        v("_hand", _hand);
        v("_ripple", _ripple);
        v("_period", _period);
        v("_lift", _lift);
        v("_pressScale", _pressScale);
        v("_swipeDistance", _swipeDistance);
    }

    // Where the gesture is, 0 to 1, and the hand's offset from its resting place and its scale
    // there (for the tests and the drawing alike).
    float Phase() const { return _phase; }
    engine::Vec2 HandOffset() const;
    float HandScale() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Pose();
    // The share of the tap's fall and rise done at this phase: 1 lifted, 0 down.
    float TapLift() const;

    PointerGesture _gesture = PointerGesture::Tap;
    engine::Ref<engine::RectTransform> _hand;
    engine::Ref<engine::Image> _ripple;
    float _period = 1.1f;
    engine::Vec2 _lift{70.0f, -90.0f};
    float _pressScale = 0.85f;
    float _swipeDistance = 220.0f;
    float _phase = 0.0f;
    engine::Vec2 _restingPosition{0.0f};
    engine::Vec4 _rippleColor{1.0f};
};

}  // namespace game
