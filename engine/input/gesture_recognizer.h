// Turns each frame's touches into taps, a horizontal swipe value and holds (see gestures.h). It
// depends on nothing but what it is fed, frame by frame: the frame's touches (as Input builds
// them: one phase per finger per frame, in the order they began), the frame's duration and the
// screen width. Input runs one each frame; tests and tools may run their own.
//
// Distances are in screen widths and times in seconds, so that a 540-wide window and a 1080-wide
// phone recognise the same gestures. A finger's distance is the farthest it has strayed from
// where it went down, so moving away and back does not make a tap or a hold.
//
// A finger that is down longer than tapMaxSeconds is no tap; with the defaults a hold
// (holdMinSeconds) can never end in a tap. Fixed storage for MAX_FINGERS fingers (more are
// ignored); nothing is allocated.
#pragma once

#include <array>
#include <span>

#include "engine/input/gestures.h"
#include "engine/input/touch.h"

namespace engine {

class GestureRecognizer {
public:
    static constexpr int MAX_FINGERS = 10;

    struct Thresholds {
        // A tap: lifted within this many seconds of going down...
        float tapMaxSeconds = 0.3f;
        // ...never farther than this from where it went down (screen widths).
        float tapMaxDistance = 0.04f;
        // A hold: down at least this long...
        float holdMinSeconds = 0.5f;
        // ...never farther than this from where it went down (screen widths).
        float holdMaxDistance = 0.04f;
        // Screen widths of horizontal movement in one frame that give a full swipe value (1/20
        // of the width: a brisk flick across the screen in about a third of a second at 60 fps
        // steers fully). Per frame, so steering follows the finger frame by frame.
        float fullSwipePerFrame = 0.05f;
    };

    Thresholds thresholds;

    // Takes in one frame: its touches, its duration in seconds and the screen width in pixels
    // (below one pixel counts as one). Returns this frame's gestures, also kept for Current().
    const Gestures& Update(std::span<const Touch> touches, float deltaTime, float screenWidth);
    // The gestures of the last Update (none before the first).
    const Gestures& Current() const { return _gestures; }
    // Forgets every finger (the touches were all cancelled behind its back).
    void Reset();

private:
    struct Finger {
        int id = -1;
        Vec2 start{0.0f};
        double startTime = 0.0;
        float farthest = 0.0f;  // screen widths from `start`
    };

    // The finger's record, made when it first appears (normally on Began); null when full.
    Finger* Track(const Touch& touch);
    void Forget(int fingerId);
    void Observe(const Touch& touch, float screenWidth);
    void ReadSwipe(std::span<const Touch> touches, float screenWidth);

    std::array<Finger, MAX_FINGERS> _fingers{};
    int _fingerCount = 0;
    double _time = 0.0;
    Gestures _gestures;
};

}  // namespace engine
