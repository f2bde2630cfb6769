// Screen: the process-wide screen settings and the pause / resume notice.
#include "engine/input/screen.h"

#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// The member initialisers are the defaults that Reset() goes back to, so a setting added here
// needs one too.
struct ScreenState {
    int width = Screen::DEFAULT_WIDTH;
    int height = Screen::DEFAULT_HEIGHT;
    int targetFrameRate = Screen::PLATFORM_DEFAULT_FRAME_RATE;
    int sleepTimeout = Screen::SYSTEM_SETTING;
    bool paused = false;
};

// Built from constants alone, so it is ready before any dynamic initialiser runs. No lock guards
// it.
ScreenState state;

}  // namespace

Event<bool> Screen::OnApplicationPause;

int Screen::Width() {
    return state.width;
}

int Screen::Height() {
    return state.height;
}

void Screen::SetSize(int width, int height) {
    // Both sides are checked before either is stored: 0 x 500 leaves the old width and height in
    // place.
    if (width < 1 || height < 1) {
        Log::Warning("Screen: size " + std::to_string(width) + " x " + std::to_string(height) +
                     " refused; keeping " + std::to_string(state.width) + " x " +
                     std::to_string(state.height));
        return;
    }
    state.width = width;
    state.height = height;
}

int Screen::TargetFrameRate() {
    return state.targetFrameRate;
}

void Screen::SetTargetFrameRate(int framesPerSecond) {
    // -1 passes through the second test; 0 and -5 are refused.
    if (framesPerSecond < 1 && framesPerSecond != PLATFORM_DEFAULT_FRAME_RATE) {
        Log::Warning("Screen: target frame rate " + std::to_string(framesPerSecond) +
                     " refused (use a positive rate or -1 for the platform default); keeping " +
                     std::to_string(state.targetFrameRate));
        return;
    }
    state.targetFrameRate = framesPerSecond;
}

int Screen::SleepTimeout() {
    return state.sleepTimeout;
}

void Screen::SetSleepTimeout(int value) {
    // The two named values, -1 and -2, pass; 0 and -3 are refused.
    if (value < 1 && value != NEVER_SLEEP && value != SYSTEM_SETTING) {
        Log::Warning("Screen: sleep time-out " + std::to_string(value) +
                     " refused (use seconds, NEVER_SLEEP or SYSTEM_SETTING); keeping " +
                     std::to_string(state.sleepTimeout));
        return;
    }
    state.sleepTimeout = value;
}

void Screen::NotifyPause(bool paused) {
    // The state starts as not paused, so a first notice of false raises nothing.
    if (paused == state.paused) {
        return;
    }
    // Stored before the raise, so a listener that calls IsPaused() reads the new state.
    state.paused = paused;
    OnApplicationPause.Raise(paused);
}

bool Screen::IsPaused() {
    return state.paused;
}

void Screen::Reset() {
    // Resetting while paused raises no resume notice.
    state = ScreenState{};
    OnApplicationPause.Clear();
}

}  // namespace engine
