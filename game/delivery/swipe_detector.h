// Turns the touches of each frame, while the truck drives, into a steering value in [-1, 1]: the
// x part of the unit vector from where the touch began to where the finger is now. No finger
// gives 0. The value shifts the truck's line (DeliveryTruck::SetCurrenOffset) every frame.
#pragma once

#include <string_view>

#include "engine/input/touch.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace game {

class DeliveryTruck;

class SwipeDetector : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "SwipeDetector";

    template <class V>
    void VisitFields(V&) {}

    void Init(DeliveryTruck& deliveryTruck);
    float Horizontal() const { return _horizontal; }

protected:
    void Update() override;

private:
    // Follows one touch's phase and sets _horizontal from the finger's direction.
    void ReadTouch(const engine::Touch& touch);

    engine::Vec2 _fingerDown{0.0f};
    engine::Vec2 _fingerUp{0.0f};
    engine::Ref<DeliveryTruck> _deliveryTruck;
    float _horizontal = 0.0f;
};

}  // namespace game
