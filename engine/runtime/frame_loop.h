// One frame of the main loop, always in this order:
//   1. input: the platform's raw pointer events become this frame's touches; a press goes to the
//      UI first (a button clicks on release inside it), and a press the UI does not take is
//      ray cast from the main camera into the colliders: the nearest object is told it was tapped
//   2. fixed steps: accumulated time in steps of Time::FixedDeltaTime (every active component's
//      FixedUpdate, then the physics world, then trigger detection)
//   3. Start of components that have not had theirs
//   4. Update of active components
//   5. timed routines resume
//   6. animators advance (their clip events call operations), then particle effects
//   7. tweens advance (scaled time; real-time tweens and delayed calls on unscaled time)
//   8. LateUpdate of active components
//   9. UI layout and text animations (unscaled time), then the camera brain drives the main
//      camera from the live virtual camera, then the sound's share of the frame (the silent
//      backend mixes the frame's real time); rendering follows in window builds
//  10. objects destroyed during the frame go away (their OnDestroy runs then)
#pragma once

#include <functional>

#include "engine/math/types.h"

namespace engine {

class Engine;
struct Touch;

class FrameLoop {
public:
    explicit FrameLoop(Engine& engine) : _engine(engine) {}

    // Advances everything by one frame that lasted `seconds` of real time.
    void RunFrame(float seconds);
    // Runs `count` frames of fixed length (headless runs and tests).
    void RunFrames(int count, float seconds = DEFAULT_FRAME_TIME);

    static constexpr float DEFAULT_FRAME_TIME = 1.0f / 60.0f;
    // Fixed steps per frame are capped so that a long stall does not freeze the game.
    static constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;
    // Taps reach objects on every layer; listeners filter for themselves.
    static constexpr int ALL_LAYERS = ~0;

private:
    void RouteTouches();
    void TapScene(const Touch& touch, Vec2 screenSize);

    Engine& _engine;
    double _fixedAccumulator = 0.0;
};

}  // namespace engine
