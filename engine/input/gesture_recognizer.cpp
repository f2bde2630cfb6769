// GestureRecognizer: per-finger records of where and when each press began.
#include "engine/input/gesture_recognizer.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {

// Each call rebuilds the gestures from nothing, while the finger records and the clock carry over
// between calls. The clock advances first, then every touch goes through Observe, which updates
// its finger's record and may report a tap or hold. ReadSwipe works from the raw touches alone. A
// record goes only when its finger's Ended or Canceled touch is fed in, or on Reset, so no frame
// may be skipped.
const Gestures& GestureRecognizer::Update(std::span<const Touch> touches, float deltaTime,
                                          float screenWidth) {
    _time += deltaTime;
    _gestures = Gestures{};
    const float width = std::max(screenWidth, 1.0f);
    for (const Touch& touch : touches) {
        Observe(touch, width);
    }
    ReadSwipe(touches, width);
    return _gestures;
}

// The clock keeps running, since only differences from a finger's startTime are used.
void GestureRecognizer::Reset() {
    _fingerCount = 0;
    _gestures = Gestures{};
}

GestureRecognizer::Finger* GestureRecognizer::Track(const Touch& touch) {
    for (int i = 0; i < _fingerCount; ++i) {
        if (_fingers[i].id == touch.fingerId) {
            if (touch.phase == TouchPhase::Began) {
                // A new press of a finger whose release was never seen starts afresh.
                _fingers[i] = Finger{touch.fingerId, touch.position, _time, 0.0f};
            }
            return &_fingers[i];
        }
    }
    // A finger turned away here is tried again on its next touch; if a record has come free, its
    // time and distance count from then.
    if (_fingerCount == MAX_FINGERS) {
        return nullptr;
    }
    // Normally a Began touch; a finger already down when the recogniser started counts from now.
    Finger& finger = _fingers[_fingerCount++];
    finger = Finger{touch.fingerId, touch.position, _time, 0.0f};
    return &finger;
}

void GestureRecognizer::Forget(int fingerId) {
    for (int i = 0; i < _fingerCount; ++i) {
        if (_fingers[i].id == fingerId) {
            // The last record fills the gap, so order is lost; lookups go by id and don't need it.
            // Pointers from Track are stale afterwards.
            _fingers[i] = _fingers[--_fingerCount];
            return;
        }
    }
}

void GestureRecognizer::Observe(const Touch& touch, float screenWidth) {
    Finger* finger = Track(touch);
    if (finger == nullptr) {
        return;
    }
    // Measured before the switch, so the lifting position counts too. On a 1080-pixel width, 54
    // pixels give 0.05, beyond the default 0.04 for taps and holds.
    finger->farthest =
        std::max(finger->farthest, glm::distance(touch.position, finger->start) / screenWidth);
    const auto seconds = static_cast<float>(_time - finger->startTime);
    switch (touch.phase) {
        case TouchPhase::Ended:
            if (!_gestures.tapped && seconds <= thresholds.tapMaxSeconds &&
                finger->farthest <= thresholds.tapMaxDistance) {
                _gestures.tapped = true;
                _gestures.tapFingerId = touch.fingerId;
                _gestures.tapPosition = touch.position;
            }
            Forget(touch.fingerId);
            break;
        case TouchPhase::Canceled:
            Forget(touch.fingerId);
            break;
        case TouchPhase::Began:
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // Holds again every frame while the finger stays down and close; the first to qualify
            // wins.
            if (!_gestures.holding && seconds >= thresholds.holdMinSeconds &&
                finger->farthest <= thresholds.holdMaxDistance) {
                _gestures.holding = true;
                _gestures.holdFingerId = touch.fingerId;
                _gestures.holdPosition = touch.position;
                _gestures.holdSeconds = seconds;
            }
            break;
    }
}

void GestureRecognizer::ReadSwipe(std::span<const Touch> touches, float screenWidth) {
    // Touches come in the order they began, so the first one still down (or lifted just now,
    // with its last movement) steers.
    for (const Touch& touch : touches) {
        if (touch.phase == TouchPhase::Canceled) {
            continue;
        }
        _gestures.swipeDelta = touch.deltaPosition.x / screenWidth;
        // The floor keeps a zero threshold from dividing by zero. By default, 27 of 1080 pixels is
        // 0.025, giving 0.5; 108 pixels would give 2, clamped to 1.
        const float full = std::max(thresholds.fullSwipePerFrame, 1e-6f);
        _gestures.swipe = std::clamp(_gestures.swipeDelta / full, -1.0f, 1.0f);
        return;
    }
}

}  // namespace engine
