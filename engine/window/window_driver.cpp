// The windowed frame loop.
#include "engine/window/window_driver.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/input/screen.h"
#include "engine/renderer/renderer.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/headless_driver.h"
#include "engine/window/window.h"

namespace engine {

// Drives the windowed game loop. Run checks its limits, drains the pending events, then updates,
// draws and swaps one frame. Events go through Handle, which has the translator turn them into
// WindowEvents and gives these to ApplyWindowEvent. Resizes detour through SyncSize, which rereads
// both sizes from the window, so the translator, the screen and the UI are updated together. It
// must run before the first event is translated, hence the call at the start of Run.
void WindowDriver::SyncSize() {
    int windowWidth = 0;
    int windowHeight = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    _window.Size(windowWidth, windowHeight);
    _window.DrawableSize(drawableWidth, drawableHeight);
    _translator.SetSizes(windowWidth, windowHeight, drawableWidth, drawableHeight);
    WindowEvent resized;
    resized.kind = WindowEventKind::Resized;
    // The screen and the UI get at least 1 x 1, even when the drawable reports 0; the translator
    // above gets the unclamped numbers.
    resized.size = Vec2(std::max(1, drawableWidth), std::max(1, drawableHeight));
    ApplyWindowEvent(resized, _engine.GetInput(), &_engine.Ui());
}

bool WindowDriver::Handle(const SDL_Event& event) {
    const WindowEvent translated = _translator.Translate(event);
    if (translated.kind == WindowEventKind::Resized) {
        // The translator only predicts the drawable size; the window knows it.
        SyncSize();
        return true;
    }
    return ApplyWindowEvent(translated, _engine.GetInput(), &_engine.Ui());
}

bool WindowDriver::HandleEvents() {
    SDL_Event event;
    bool running = true;
    while (_window.PollEvent(event)) {
        // Handle stays on the left of &&: with the operands swapped, events queued behind a Quit
        // would be polled but not delivered.
        running = Handle(event) && running;
    }
    return running;
}

int64_t WindowDriver::Run(const WindowRunLimits& limits) {
    using Clock = std::chrono::steady_clock;
    SyncSize();
    const double startTime = _engine.GetTime().UnscaledTimeSinceStart();
    // The first frame (and the first after a pause) has no previous one to measure.
    const auto nominalFrame = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / FALLBACK_FRAME_RATE));
    // Backdated by 1/60 s, so the first measured frame is about 16.7 ms instead of nearly zero.
    Clock::time_point previous = Clock::now() - nominalFrame;
    int64_t frames = 0;
    bool running = true;
    while (running && !HeadlessDriver::StopRequested()) {
        if (limits.frames && frames >= *limits.frames) {
            break;
        }
        // The tolerance absorbs rounding in summed frame times: a limit of 1.0 is met at
        // 0.9999999995.
        if (limits.seconds &&
            _engine.GetTime().UnscaledTimeSinceStart() - startTime >= *limits.seconds - 1e-9) {
            break;
        }
        running = HandleEvents();
        if (!running) {
            break;
        }
        if (Screen::IsPaused()) {
            SDL_Event event;
            // The wait is bounded so that a stop request or a limit is checked again at least
            // about every 100 ms.
            if (_window.WaitEvent(event, PAUSED_WAIT_MILLISECONDS)) {
                running = Handle(event);
            }
            previous = Clock::now() - nominalFrame;
            continue;
        }
        const Clock::time_point frameStart = Clock::now();
        // A 0.35 s stall reaches the game as 0.1 s.
        const float seconds = std::clamp(
            std::chrono::duration<float>(frameStart - previous).count(), 0.0f, MAX_FRAME_SECONDS);
        previous = frameStart;

        _engine.Loop().RunFrame(seconds);
        int width = 0;
        int height = 0;
        _window.DrawableSize(width, height);
        _renderer.Render(_engine.GetScene(), width, height);
        _window.SwapBuffers();
        ++frames;

        if (!_window.HasVsync()) {
            const int target =
                Screen::TargetFrameRate() > 0 ? Screen::TargetFrameRate() : FALLBACK_FRAME_RATE;
            // Counted from the frame's start, so work uses up part of the wait: at a target of 30,
            // 10 ms of work leaves about 23 ms. A frame already over its time does not sleep.
            std::this_thread::sleep_until(frameStart +
                                          std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(1.0 / target)));
        }
    }
    return frames;
}

}  // namespace engine
