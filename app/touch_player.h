// Plays timed touches into the engine's input the way a platform does (Input::PointerDown /
// PointerMove / PointerUp, the path the mouse and real fingers take), one tick after each frame.
//
// Timing: a tick at `clock` (the unscaled game time after the frame just run; 0 before the
// first frame) puts down every touch whose "at" has come, so the next frame reports it as
// Began; a running touch moves to where its path is at `clock` and is lifted once its seconds
// have passed (a touch of 0 seconds is lifted in the same tick, so it reads Began, then Ended).
// Times of a touch count from the tick it went down, so a recorded touch replays at the very
// positions it was recorded at (finger_path.h).
//
// TapObject and TapButton touches are aimed when they go down; one whose target cannot be seen
// then (behind the camera, not laid out) is skipped with a warning. Each running touch has its
// own finger, numbered from FIRST_FINGER_ID so that none shares an id with the mouse or the
// window's fingers.
#pragma once

#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/touch_event.h"
#include "engine/math/types.h"

namespace engine {
class Input;
class Scene;
}  // namespace engine

namespace app {

class TouchPlayer {
public:
    static constexpr int FIRST_FINGER_ID = 100;

    // `label` names the touches' file in messages (empty for touches made by the autoplayer).
    explicit TouchPlayer(std::string label = {}) : _label(std::move(label)) {}

    // Adds touches to play, kept in time order (a touch after those with the same time).
    void Add(TouchEvent touch);
    void Add(const std::vector<TouchEvent>& touches);

    // The first TapObject or TapButton target that `scene` does not have, as
    // "<label>: /events/3/tapObject: no object 'X'"; empty when all are there.
    std::string CheckTargets(const engine::Scene& scene) const;

    // Feeds `input` what is due by `clock`; warnings go to `err`.
    void Tick(engine::Input& input, const engine::Scene& scene, double clock,
              engine::Vec2 screenSize, std::ostream& err);

    // Nothing waits and no finger is down.
    bool IsIdle() const { return _pending.empty() && _running.empty(); }

private:
    struct Running {
        TouchEvent touch;
        int fingerId = 0;
        double started = 0.0;
        engine::Vec2 last{0.0f};
    };

    void Advance(engine::Input& input, double clock, engine::Vec2 screenSize);
    // False when the touch cannot be aimed; the touch then holds its point.
    bool Aim(TouchEvent& touch, const engine::Scene& scene, engine::Vec2 screenSize, double clock,
             std::ostream& err) const;
    void Start(TouchEvent touch, engine::Input& input, double clock, engine::Vec2 screenSize);
    static void Finish(const Running& running, engine::Input& input, engine::Vec2 point);
    int FreeFinger() const;
    std::string Where(const TouchEvent& touch) const;

    std::string _label;
    std::deque<TouchEvent> _pending;
    std::vector<Running> _running;
    // Fingers lifted in this tick: a finger pressed again in the same tick would wait a frame.
    std::vector<int> _liftedThisTick;
};

}  // namespace app
