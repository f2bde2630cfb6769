// The current touches, one frame at a time. Platform code (the window, or a ScriptedFinger in
// tests and headless runs) feeds raw pointer events at any time between frames; the frame loop
// calls BeginFrame() once at the very start of each frame (step 1 of the frame order, before any
// fixed step or Update), which turns the events received since the previous frame into this
// frame's touch list. Game code then reads the list for the rest of the frame.
//
// Rules BeginFrame applies, per finger:
//   - each finger reports exactly one phase per frame; a finger that is down and did not move
//     (or moved back to where it was) is Stationary;
//   - an Ended or Canceled touch is reported for exactly one frame, then removed;
//   - events that would need a second phase in the same frame wait for the next frame, so no
//     press is lost: a press and release between two frames reports Began this frame and Ended
//     the next; a release and a new press of the same finger report Ended, then Began;
//   - moves and releases of a finger that is not down (a mouse hovering) are ignored.
// Touches are listed in the order they began.
//
// Gestures: BeginFrame also feeds the frame's touches to a GestureRecognizer (with the frame's
// unscaled duration and Screen::Width()), so GetGestures() tells this frame's tap, swipe value
// and hold for the rest of the frame. Its thresholds can be changed through GetGestureRecognizer().
//
// The mouse is one finger (MOUSE_FINGER_ID) fed through MouseDown/Move/Up; a platform feeds either
// the mouse or real fingers, not both, since they share finger id 0.
//
// Storage is fixed: at most MAX_TOUCHES touches and MAX_PENDING_EVENTS raw events between two
// frames (consecutive moves of a finger are merged, so only presses and releases use up room).
// Nothing is allocated per frame. Extra fingers and events beyond the room are dropped with a
// warning. Not thread-safe: feed it from the thread that runs the frame loop.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/input/gesture_recognizer.h"
#include "engine/input/gestures.h"
#include "engine/input/touch.h"
#include "engine/math/types.h"

namespace engine {

class Input {
public:
    static constexpr int MAX_TOUCHES = 10;
    static constexpr int MAX_PENDING_EVENTS = 128;
    static constexpr int MOUSE_FINGER_ID = 0;
    static constexpr float DEFAULT_FRAME_SECONDS = 1.0f / 60.0f;
    // A press counts as a tap when it is released within TAP_MAX_SECONDS, no more than
    // TAP_SLOP_PIXELS from where it went down; the next press counts as a multi-tap when it
    // begins within MULTI_TAP_SECONDS of that release and within TAP_SLOP_PIXELS of it.
    static constexpr float TAP_MAX_SECONDS = 0.5f;
    static constexpr float MULTI_TAP_SECONDS = 0.3f;
    static constexpr float TAP_SLOP_PIXELS = 60.0f;

    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    // Stops being current.
    ~Input();

    // The input the game reads, or null. The engine owns one and makes it current; tests make
    // their own.
    static Input* Current();
    void MakeCurrent();

    // Raw events, positions in pixels (bottom-left origin). Kept until the next BeginFrame.
    void PointerDown(int fingerId, Vec2 position);
    void PointerMove(int fingerId, Vec2 position);
    void PointerUp(int fingerId, Vec2 position);
    void PointerCancel(int fingerId);
    // Cancels every finger that is down (the window lost focus, the application was paused).
    void CancelAll();

    void MouseDown(Vec2 position) { PointerDown(MOUSE_FINGER_ID, position); }
    void MouseMove(Vec2 position) { PointerMove(MOUSE_FINGER_ID, position); }
    void MouseUp(Vec2 position) { PointerUp(MOUSE_FINGER_ID, position); }

    // Builds this frame's touches from the events fed since the previous call. Called by the
    // frame loop once per frame, first thing, with the frame's unscaled duration in seconds (tap
    // and gesture timing use it).
    void BeginFrame(float unscaledDeltaTime = DEFAULT_FRAME_SECONDS);

    // This frame's touches, in the order they began; index in [0, TouchCount()). An index out of
    // range logs an error and gives a Canceled touch with finger id -1.
    int TouchCount() const { return _touchCount; }
    const Touch& GetTouch(int index) const;
    // This frame's touch of `fingerId`, or null when that finger reports nothing this frame.
    const Touch* FindTouch(int fingerId) const;

    // This frame's gestures (see GestureRecognizer), made from this frame's touches.
    const Gestures& GetGestures() const { return _gestureRecognizer.Current(); }
    GestureRecognizer& GetGestureRecognizer() { return _gestureRecognizer; }

private:
    enum class RawKind : uint8_t { Down, Move, Up, Cancel };
    struct RawEvent {
        RawKind kind;
        int fingerId;
        Vec2 position;
    };
    struct Slot {
        Touch touch;
        Vec2 frameStartPosition;
        Vec2 startPosition;
        double startTime = 0.0;
    };
    struct LastTap {
        bool valid = false;
        double time = 0.0;
        Vec2 position{0.0f, 0.0f};
        int count = 0;
    };

    void Push(RawKind kind, int fingerId, Vec2 position);
    // Applies one event to this frame's touches; false when it must wait for the next frame.
    bool Apply(const RawEvent& event);
    bool ApplyDown(const RawEvent& event);
    void Finish(Slot& slot, TouchPhase phase, Vec2 position);
    Slot* FindSlot(int fingerId);
    void RemoveFinished();
    void RecogniseGestures(float unscaledDeltaTime);

    std::array<Slot, MAX_TOUCHES> _slots{};
    int _touchCount = 0;
    std::array<RawEvent, MAX_PENDING_EVENTS> _events{};
    int _eventCount = 0;
    bool _overflowReported = false;
    double _time = 0.0;
    LastTap _lastTap;
    GestureRecognizer _gestureRecognizer;
};

}  // namespace engine
