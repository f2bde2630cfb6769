// Frame time as the game sees it. `DeltaTime` is scaled by `TimeScale`; the unscaled values run on
// regardless (the user interface's delayed calls use them). Seconds throughout. The frame loop
// owns one instance and advances it once per frame before anything else runs.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    double TimeSinceStart() const { return _time; }
    double UnscaledTimeSinceStart() const { return _unscaledTime; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float seconds) { _fixedDeltaTime = seconds; }
    uint64_t FrameCount() const { return _frameCount; }

    // Starts a new frame that lasted `unscaledSeconds` of real time.
    void BeginFrame(float unscaledSeconds) {
        _unscaledDeltaTime = unscaledSeconds;
        _deltaTime = unscaledSeconds * _timeScale;
        _unscaledTime += unscaledSeconds;
        _time += _deltaTime;
        ++_frameCount;
    }

private:
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    float _timeScale = 1.0f;
    float _fixedDeltaTime = 1.0f / 50.0f;
    uint64_t _frameCount = 0;
};

}  // namespace engine
