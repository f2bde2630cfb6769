#include "engine/runtime/frame_loop.h"

#include <algorithm>

#include "engine/runtime/engine.h"

namespace engine {

void FrameLoop::RunFrame(float seconds) {
    Time& time = _engine.GetTime();
    Scene& scene = _engine.GetScene();
    time.BeginFrame(seconds);

    _fixedAccumulator += time.DeltaTime();
    const double step = time.FixedDeltaTime();
    int steps = 0;
    while (_fixedAccumulator + 1e-9 >= step && steps < MAX_FIXED_STEPS_PER_FRAME) {
        _fixedAccumulator -= step;
        ++steps;
        scene.RunFixedUpdate();
    }
    _fixedAccumulator = std::min(_fixedAccumulator, step);

    scene.RunStart();
    scene.RunUpdate();
    scene.RunRoutines();
    _engine.Tweens().Update(time.DeltaTime(), time.UnscaledDeltaTime());
    scene.RunLateUpdate();
    scene.FlushDestroyed();
}

void FrameLoop::RunFrames(int count, float seconds) {
    for (int i = 0; i < count; ++i) {
        RunFrame(seconds);
    }
}

}  // namespace engine
