/*
 * Runs the engine's systems through a frame, turning uneven frame times into whole fixed steps and
 * carrying the remainder in _fixedAccumulator. Touches are routed before any step runs, and
 * destroyed objects are flushed last.
 */
#include "engine/runtime/frame_loop.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/input/screen.h"
#include "engine/runtime/engine.h"

namespace engine {

void FrameLoop::RunFrame(float seconds) {
    Time& time = _engine.GetTime();
    // This reference survives a scene load in mid-frame, because Engine::ResetScene empties the
    // scene object instead of replacing it.
    Scene& scene = _engine.GetScene();
    time.BeginFrame(seconds);

    _engine.GetInput().BeginFrame(time.UnscaledDeltaTime());
    RouteTouches();

    // With a step of 0.02 and frames of 1/60, the first frame runs no step; the second reaches
    // 0.0333, runs one and keeps 0.0133.
    _fixedAccumulator += time.DeltaTime();
    const double step = time.FixedDeltaTime();
    int steps = 0;
    // The small tolerance lets a sum that rounding left just short of a step still count, so the
    // remainder can end slightly below zero.
    while (_fixedAccumulator + 1e-9 >= step && steps < MAX_FIXED_STEPS_PER_FRAME) {
        _fixedAccumulator -= step;
        ++steps;
        scene.RunFixedUpdate();
        _engine.Physics().Step(time.FixedDeltaTime());
        _engine.Collision().DetectTriggers();
    }
    // Drops the backlog the step cap left: of 0.5 seconds at a step of 0.02, eight steps use 0.16
    // and the remaining 0.34 is cut to 0.02.
    _fixedAccumulator = std::min(_fixedAccumulator, step);

    scene.RunStart();
    scene.RunUpdate();
    scene.RunRoutines();
    _engine.Animators().Update(time.DeltaTime());
    _engine.Effects().Update(time.DeltaTime());
    _engine.Tweens().Update(time.DeltaTime(), time.UnscaledDeltaTime());
    scene.RunLateUpdate();
    _engine.Ui().Update(time.UnscaledDeltaTime());
    _engine.Cameras().LateUpdate(time.DeltaTime());
    _engine.Audio().SetPaused(Screen::IsPaused());
    _engine.Audio().Update(time.UnscaledDeltaTime());
    scene.FlushDestroyed();
}

void FrameLoop::RunFrames(int count, float seconds) {
    for (int i = 0; i < count; ++i) {
        RunFrame(seconds);
    }
}

void FrameLoop::RouteTouches() {
    const Input& input = _engine.GetInput();
    UiSystem& ui = _engine.Ui();
    const Vec2 screenSize(static_cast<float>(Screen::Width()),
                          static_cast<float>(Screen::Height()));
    ui.SetScreenSize(screenSize);
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch& touch = input.GetTouch(i);
        switch (touch.phase) {
            case TouchPhase::Began:
                // A press the UI takes never reaches the objects behind it.
                if (!ui.PointerDown(touch.fingerId, touch.position)) {
                    TapScene(touch, screenSize);
                }
                break;
            case TouchPhase::Ended:
                ui.PointerUp(touch.fingerId, touch.position);
                break;
            case TouchPhase::Canceled:
                ui.PointerCancel(touch.fingerId);
                break;
            // The UI is told only of presses, releases and cancels, so dragging a finger has no
            // effect here.
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                break;
        }
    }
}

// Runs when the finger goes down, not when it lifts. Without a main camera there is no ray to
// cast, and the tap is dropped.
void FrameLoop::TapScene(const Touch& touch, Vec2 screenSize) {
    const Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return;
    }
    _engine.Collision().DispatchTap(camera->ScreenPointToRay(touch.position, screenSize),
                                    TapTouch{touch.fingerId, touch.position}, ALL_LAYERS);
}

}  // namespace engine
