/*
 * Turns touches into a sideways value kept in _horizontal and hands it to the truck. Update passes
 * each touch to ReadTouch, which moves two stored points by phase and takes the value from their
 * difference. The touches share these points, so with several fingers the last one read decides
 * the frame's offset.
 */
#include "game/delivery/swipe_detector.h"

#include "engine/input/input.h"
#include "game/core/game_sounds.h"
#include "game/delivery/delivery_truck.h"

namespace game {

void SwipeDetector::Init(DeliveryTruck& deliveryTruck) {
    _deliveryTruck = deliveryTruck;
}

void SwipeDetector::Update() {
    DeliveryTruck* truck = _deliveryTruck.Get();
    const engine::Input* input = engine::Input::Current();
    if (truck == nullptr || input == nullptr || !truck->IsDriving()) {
        return;
    }
    if (input->TouchCount() == 0) {
        _horizontal = 0.0f;
        truck->SetCurrenOffset(0.0f);
        return;
    }
    for (int i = 0; i < input->TouchCount(); ++i) {
        const float before = _horizontal;
        ReadTouch(input->GetTouch(i));
        GameSounds::Swipe(before, _horizontal);
        truck->SetCurrenOffset(_horizontal);
    }
}

void SwipeDetector::ReadTouch(const engine::Touch& touch) {
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            _fingerUp = touch.position;
            _fingerDown = touch.position;
            break;
        case engine::TouchPhase::Moved:
            _fingerDown = touch.position;
            break;
        case engine::TouchPhase::Ended:
            // Equal points make a zero swipe, so a lifted finger gives 0 at once.
            _fingerUp = _fingerDown;
            break;
        case engine::TouchPhase::Stationary:
        case engine::TouchPhase::Canceled:
            break;
    }
    // Only the direction from where the touch began counts, not how far the finger went.
    const engine::Vec2 swipe = _fingerDown - _fingerUp;
    const float length = glm::length(swipe);
    // A swipe of (3, 4) has length 5 and gives 0.6; an unmoved touch would divide by zero.
    _horizontal = length > 0.0f ? swipe.x / length : 0.0f;
}

}  // namespace game
