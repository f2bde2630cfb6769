// The device screen and the application's life on it: the screen size, the frame-rate target, the
// sleep time-out, and pause / resume notices.
//
// Static: there is one screen per process, the platform sets it up before any engine exists, and
// game code reads it from anywhere. Tests call Reset() to start from the defaults.
#pragma once

#include "engine/core/event.h"

namespace engine {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 1080;
    static constexpr int DEFAULT_HEIGHT = 1920;
    // TargetFrameRate: let the platform choose (its vertical sync or its own default).
    static constexpr int PLATFORM_DEFAULT_FRAME_RATE = -1;
    // SleepTimeout values: keep the screen on while the game runs, or follow the device setting.
    static constexpr int NEVER_SLEEP = -1;
    static constexpr int SYSTEM_SETTING = -2;

    // Screen size in pixels (the touch coordinate space, see touch.h). Set by the platform when
    // the window is made or resized; sizes below one pixel are refused with a warning.
    static int Width();
    static int Height();
    static void SetSize(int width, int height);

    // Frames per second the game asks for; PLATFORM_DEFAULT_FRAME_RATE until set. The window
    // reads it each frame. Zero and values below -1 are refused with a warning.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Seconds of no touch before the device may dim and sleep, or NEVER_SLEEP or SYSTEM_SETTING
    // (the default). Zero and other negative values are refused with a warning.
    static int SleepTimeout();
    static void SetSleepTimeout(int value);

    // Called by the platform when the application goes to the background (true) or comes back
    // (false). Raises OnApplicationPause with the new state, only when the state changes (a
    // repeated notice is ignored), so listeners see pause and resume alternate.
    static void NotifyPause(bool paused);
    static bool IsPaused();
    // true on pause, false on resume. Raised on the thread that calls NotifyPause (the main one).
    static Event<bool> OnApplicationPause;

    // Back to the defaults, not paused, no listeners.
    static void Reset();
};

}  // namespace engine
