// Writes down what the fingers did, frame by frame, as touches of a touch file (touch_script.h),
// so that a run in the window or a headless run can be replayed headless.
//
// Observe reads the touches of the frame just run, after it (the window's mouse and fingers, or
// touches a TouchPlayer fed). A touch that began in a frame went down before that frame, at the
// clock of the previous Observe: that is its "at", and its path's times count from there, as
// TouchPlayer plays them. A finger that never moved is a tap (lifted within the gesture tap
// time) or a hold; one that moved is a swipe from where it went down to where it was lifted,
// with the path points needed to replay every frame's position exactly: from each point kept,
// the next one is the farthest sample that a straight stretch reaches while giving every sample
// on the way at its very pixels (a swipe the player made straight keeps none, a replayed path
// keeps the points it was played from).
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "app/touch_event.h"
#include "engine/math/types.h"

namespace engine {
class Input;
}

namespace app {

class TouchRecorder {
public:
    // Reads the frame's touches; `clock` is the unscaled game time after the frame.
    void Observe(const engine::Input& input, double clock, engine::Vec2 screenSize);
    // Touches still down are taken as lifted now; afterwards Events() is the whole recording.
    void Finish();

    // Every touch ended so far, in the order they ended.
    const std::vector<TouchEvent>& Events() const { return _events; }
    // The touches ended since the previous call.
    std::vector<TouchEvent> TakeNew();

private:
    struct Sample {
        double elapsed = 0.0;  // seconds since the finger went down, exactly as replay computes
        glm::dvec2 position{0.0};
        engine::Vec2 pixels{0.0f};
    };
    struct Finger {
        int id = 0;
        double start = 0.0;
        engine::Vec2 screenSize{1.0f};
        std::vector<Sample> samples;  // [0] is where it went down
    };

    void Close(Finger& finger, double elapsed, bool canceled);
    static TouchEvent MakeTouch(const Finger& finger, double elapsed, bool canceled);
    static std::vector<TimedPoint> KeptPoints(const Finger& finger, const TouchEvent& touch);
    // Whether the straight stretch from sample `from` to sample `to` replays every sample between
    // them at its very pixels; `end` is the touch's last point (the sample `to` when it is last).
    static bool Reproduces(const Finger& finger, size_t from, size_t to, const TimedPoint& start,
                           const TimedPoint& end);

    std::vector<Finger> _down;
    std::vector<TouchEvent> _events;
    size_t _taken = 0;
    double _previousClock = 0.0;
};

}  // namespace app
