// When the browser build runs a frame, and how long it says the frame lasted. The page gets an
// animation-frame callback at the display's rate (60 Hz, 120 Hz, ...); the pacer runs a frame on
// those that keep Screen::TargetFrameRate (60 when the game left it to the platform) and skips
// the rest. A frame lasts the real time since the previous one, clamped to MAX_FRAME_SECONDS so
// that a stall (a busy tab, a debugger) does not throw the game forward, as in the window. The
// first frame, and the first after a pause, has no previous one: it counts one nominal frame.
#pragma once

#include <optional>

namespace engine {

class FramePacer {
public:
    static constexpr float MAX_FRAME_SECONDS = 0.1f;
    static constexpr int FALLBACK_FRAME_RATE = 60;
    // A callback this close to the frame interval (as a share of it) keeps the rate: the
    // display's callbacks jitter around their period.
    static constexpr double INTERVAL_TOLERANCE = 0.15;

    // One animation-frame callback at `nowMilliseconds` (the browser's clock). The frame's
    // duration in seconds when a frame is due, nothing when this callback is skipped.
    // `targetFrameRate` is Screen::TargetFrameRate(): a value below one means the fallback.
    std::optional<float> Tick(double nowMilliseconds, int targetFrameRate);

    // The page went to the background: the next frame starts afresh.
    void Restart() { _last.reset(); }

private:
    std::optional<double> _last;
};

}  // namespace engine
