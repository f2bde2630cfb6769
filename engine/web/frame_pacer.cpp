// Frame pacing on the browser's animation frames.
#include "engine/web/frame_pacer.h"

#include <algorithm>

namespace engine {

std::optional<float> FramePacer::Tick(double nowMilliseconds, int targetFrameRate) {
    const int rate = targetFrameRate > 0 ? targetFrameRate : FALLBACK_FRAME_RATE;
    const double interval = 1000.0 / rate;
    if (!_last) {
        _last = nowMilliseconds;
        return 1.0f / static_cast<float>(rate);
    }
    const double elapsed = nowMilliseconds - *_last;
    // At a target of 60 the threshold is about 14.2 ms, so a 120 Hz display's callback at 8.3 ms
    // is skipped and the one at 16.7 ms runs.
    if (elapsed < interval * (1.0 - INTERVAL_TOLERANCE)) {
        return std::nullopt;
    }
    // Skipped callbacks leave this untouched, so their time counts towards the next frame.
    _last = nowMilliseconds;
    return std::clamp(static_cast<float>(elapsed / 1000.0), 0.0f, MAX_FRAME_SECONDS);
}

}  // namespace engine
