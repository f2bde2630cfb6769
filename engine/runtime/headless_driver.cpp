#include "engine/runtime/headless_driver.h"

#include <cmath>

#include "engine/runtime/engine.h"

namespace engine {

int64_t HeadlessDriver::Run(const HeadlessLimits& limits,
                            const std::function<void(int64_t)>& onProgress,
                            double progressEverySeconds) {
    // A time limit becomes a frame count so that float sums cannot add or drop a frame.
    std::optional<int64_t> frameLimit = limits.frames;
    if (limits.seconds) {
        frameLimit = static_cast<int64_t>(std::llround(*limits.seconds / limits.frameTime));
    }
    const auto progressFrames =
        static_cast<int64_t>(std::max(1.0, std::round(progressEverySeconds / limits.frameTime)));
    int64_t frames = 0;
    while (!StopRequested() && (!frameLimit || frames < *frameLimit)) {
        _engine.Loop().RunFrame(limits.frameTime);
        ++frames;
        if (onProgress && frames % progressFrames == 0) {
            onProgress(frames);
        }
    }
    return frames;
}

}  // namespace engine
