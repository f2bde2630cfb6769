// Plays the game in a window: each frame it polls the window's events (pointers, resize, pause,
// quit), runs the engine's frame loop with the real time the previous frame took, draws the scene
// with the renderer at the drawable size and swaps. It stops when the window is closed, on
// HeadlessDriver::RequestStop (Ctrl-C) or at an optional frame or time limit.
//
// Frame time is measured and clamped to MAX_FRAME_SECONDS, so a stall (a dragged window, a
// debugger) does not throw the game forward. With vertical sync the swap paces the frames;
// without it the driver sleeps to hold Screen::TargetFrameRate (60 when the game left it to the
// platform). While the application is paused (minimised, focus lost) no frames run: the driver
// only waits for events, and the first frame after resuming counts one nominal frame.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/window/event_translator.h"

namespace engine {

class Engine;
class Renderer;
class Window;

struct WindowRunLimits {
    std::optional<int64_t> frames;  // stop after this many drawn frames
    std::optional<double> seconds;  // or after this much unscaled game time
};

class WindowDriver {
public:
    static constexpr float MAX_FRAME_SECONDS = 0.1f;
    static constexpr int FALLBACK_FRAME_RATE = 60;
    static constexpr int PAUSED_WAIT_MILLISECONDS = 100;

    // All three are borrowed and must outlive the driver; the window must be open with its
    // context current, and the renderer initialised.
    WindowDriver(Engine& engine, Window& window, Renderer& renderer)
        : _engine(engine), _window(window), _renderer(renderer) {}

    // Runs until the window closes, a stop is requested or a limit is reached; returns the frames
    // drawn. Tells the screen and the UI the drawable size before the first frame.
    int64_t Run(const WindowRunLimits& limits = {});

private:
    // Polls every pending event; false when the game should stop.
    bool HandleEvents();
    bool Handle(const SDL_Event& event);
    void SyncSize();

    Engine& _engine;
    Window& _window;
    Renderer& _renderer;
    EventTranslator _translator;
};

}  // namespace engine
