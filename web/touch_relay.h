// Plays touches on the page the way a player's fingers arrive: a touch file, or the built-in
// player (app/autoplayer.h), decides on taps and swipes after each frame; they are played into a
// private Input of their own (the TouchPlayer's path), and what that Input reports each frame is
// dispatched as real DOM touch events (touchstart, touchmove, touchend, touchcancel) on the
// canvas. From there they take the page's own event handlers (engine/web) into the game, as a
// finger on a phone does. The browser test plays the first level this way.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplayer.h"
#include "app/game_probe.h"
#include "app/touch_event.h"
#include "app/touch_player.h"
#include "engine/input/input.h"

namespace engine {
class Engine;
}

namespace web {

class TouchRelay {
public:
    TouchRelay(engine::Engine& engine, std::ostream& out, std::ostream& err);

    // Touches of a touch file, their times counted from now.
    void Play(std::vector<app::TouchEvent> touches);
    // The built-in player takes over from now on.
    void Autoplay(const app::AutoplayOptions& options);

    // After every frame.
    void AfterFrame();

    // "idle", "playing", "done" (the touches are played, or the autoplayer completed its levels)
    // or "failed" (the autoplayer gave up).
    const char* Progress() const;
    int LevelsDone() const { return _autoplayer ? _autoplayer->LevelsDone() : 0; }
    // Touches dispatched on the canvas so far.
    long long Dispatched() const { return _dispatched; }
    // What the game shows now, looked up afresh.
    app::GameProbe& Probe() {
        _probe.Refresh();
        return _probe;
    }

private:
    engine::Engine& _engine;
    std::ostream& _out;
    std::ostream& _err;
    app::GameProbe _probe;
    app::TouchPlayer _player;
    std::unique_ptr<app::Autoplayer> _autoplayer;
    engine::Input _fingers;
    bool _used = false;
    long long _dispatched = 0;
};

}  // namespace web
