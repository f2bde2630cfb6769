// Drives the frame loop without a window: fixed frame time, as fast as the machine allows, until
// a frame or time limit is reached or a stop is requested (from a signal handler, say).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

class Engine;

struct HeadlessLimits {
    std::optional<int64_t> frames;   // stop after this many frames
    std::optional<double> seconds;   // or after this much game time (unscaled)
    float frameTime = 1.0f / 60.0f;  // seconds per frame
};

class HeadlessDriver {
public:
    explicit HeadlessDriver(Engine& engine) : _engine(engine) {}

    // Runs frames until a limit is reached or RequestStop is called; returns the frames run.
    // `onProgress` (if set) is called about every `progressEverySeconds` of game time.
    int64_t Run(const HeadlessLimits& limits, const std::function<void(int64_t)>& onProgress = {},
                double progressEverySeconds = 10.0);

    // Safe to call from a signal handler.
    static void RequestStop() { _stopRequested.store(true); }
    static bool StopRequested() { return _stopRequested.load(); }

private:
    Engine& _engine;
    static inline std::atomic<bool> _stopRequested{false};
};

}  // namespace engine
