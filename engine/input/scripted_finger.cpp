// ScriptedFinger: a timeline of press / move / release steps played into an Input.
#include "engine/input/scripted_finger.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {
namespace {

// The clock is a sum of float frame times: a step due this close to it counts as due, so that N
// frames of 1/N second reach a one-second mark on the N-th frame.
constexpr double TIME_EPSILON = 1e-5;

void Refuse(int fingerId, const char* step, const char* why) {
    Log::Warning(std::string("ScriptedFinger ") + std::to_string(fingerId) + ": " + step + " " +
                 why + "; step left out");
}

}  // namespace

ScriptedFinger& ScriptedFinger::Wait(float seconds) {
    _cursor += std::max(0.0f, seconds);
    return *this;
}

ScriptedFinger& ScriptedFinger::Press(Vec2 at) {
    if (_down) {
        Refuse(_fingerId, "Press", "while already down");
        return *this;
    }
    _position = at;
    _down = true;
    Add(StepKind::Press, 0.0, at);
    return *this;
}

ScriptedFinger& ScriptedFinger::MoveTo(Vec2 to, float seconds) {
    if (!_down) {
        Refuse(_fingerId, "MoveTo", "while up");
        return *this;
    }
    const double duration = std::max(0.0f, seconds);
    Add(StepKind::Move, duration, to);
    _cursor += duration;
    _position = to;
    return *this;
}

ScriptedFinger& ScriptedFinger::Release() {
    if (!_down) {
        Refuse(_fingerId, "Release", "while up");
        return *this;
    }
    _down = false;
    Add(StepKind::Release, 0.0, _position);
    return *this;
}

ScriptedFinger& ScriptedFinger::Cancel() {
    if (!_down) {
        Refuse(_fingerId, "Cancel", "while up");
        return *this;
    }
    _down = false;
    Add(StepKind::Cancel, 0.0, _position);
    return *this;
}

ScriptedFinger& ScriptedFinger::Tap(Vec2 at) {
    return Press(at).Release();
}

ScriptedFinger& ScriptedFinger::Swipe(Vec2 from, Vec2 to, float seconds) {
    return Press(from).MoveTo(to, seconds).Release();
}

void ScriptedFinger::Add(StepKind kind, double duration, Vec2 to) {
    _steps.push_back(Step{kind, _cursor, duration, _position, to});
}

void ScriptedFinger::Feed(Input& input, float deltaTime) {
    while (_next < _steps.size()) {
        const Step& step = _steps[_next];
        if (step.start > _clock + TIME_EPSILON) {
            break;
        }
        if (step.kind == StepKind::Move && _clock + TIME_EPSILON < step.start + step.duration) {
            // Still moving: the position at the clock, and nothing later is due yet.
            const float progress =
                static_cast<float>(std::clamp((_clock - step.start) / step.duration, 0.0, 1.0));
            input.PointerMove(_fingerId, step.from + (step.to - step.from) * progress);
            break;
        }
        switch (step.kind) {
            case StepKind::Press:
                input.PointerDown(_fingerId, step.to);
                break;
            case StepKind::Move:
                input.PointerMove(_fingerId, step.to);
                break;
            case StepKind::Release:
                input.PointerUp(_fingerId, step.to);
                break;
            case StepKind::Cancel:
                input.PointerCancel(_fingerId);
                break;
        }
        ++_next;
    }
    _clock += std::max(0.0f, deltaTime);
}

}  // namespace engine
