// A finger that follows a script, for tests and headless runs: press somewhere, move over a time,
// release. Feed() is called once per frame, before Input::BeginFrame, and delivers the raw events
// the finger produced up to that frame.
//
// Script time: the first Feed delivers what the script does at time 0, and each Feed then moves
// the script clock on by `deltaTime` (the duration of the frame about to run), so the k-th Feed
// (k from 0) delivers everything due by the sum of the first k deltaTimes. During a move the
// finger's position is interpolated linearly; each Feed sends one move with the position at the
// script clock. The move's end position is always delivered exactly.
//
// Building: steps follow one another; Wait, MoveTo and Swipe take time, Press, Release and Cancel
// take none. A Press and a Release due on the same Feed reach Input between the same two frames,
// which reports Began on that frame and Ended on the next. Steps that make no sense (a move or a
// release while up, a press while down) are left out with a warning. Building allocates; Feed does
// not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/types.h"

namespace engine {

class Input;

class ScriptedFinger {
public:
    explicit ScriptedFinger(int fingerId = 0) : _fingerId(fingerId) {}

    // Builders; `seconds` below zero count as zero.
    ScriptedFinger& Wait(float seconds);
    ScriptedFinger& Press(Vec2 at);
    // Moves from where the finger is to `to` over `seconds` (the finger must be down).
    ScriptedFinger& MoveTo(Vec2 to, float seconds);
    ScriptedFinger& Release();
    ScriptedFinger& Cancel();
    // Press and Release at the same moment.
    ScriptedFinger& Tap(Vec2 at);
    // Press at `from`, move to `to` over `seconds`, release there.
    ScriptedFinger& Swipe(Vec2 from, Vec2 to, float seconds);

    // Delivers the events due by the script clock to `input`, then advances the clock.
    void Feed(Input& input, float deltaTime);

    // Every step has been delivered.
    bool IsFinished() const { return _next == _steps.size(); }
    // Script length in seconds.
    double Duration() const { return _cursor; }
    int FingerId() const { return _fingerId; }

private:
    enum class StepKind : uint8_t { Press, Move, Release, Cancel };
    struct Step {
        StepKind kind;
        double start;     // script seconds
        double duration;  // moves only
        Vec2 from;
        Vec2 to;
    };

    void Add(StepKind kind, double duration, Vec2 to);

    int _fingerId;
    std::vector<Step> _steps;
    size_t _next = 0;
    double _clock = 0.0;
    // While building: where the script ends, in time and place, and whether the finger is down.
    double _cursor = 0.0;
    Vec2 _position{0.0f, 0.0f};
    bool _down = false;
};

}  // namespace engine
