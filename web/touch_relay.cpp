// Touches turned into DOM touch events on the canvas.
#include "web/touch_relay.h"

#include <emscripten/emscripten.h>

#include "engine/input/screen.h"
#include "engine/runtime/engine.h"

// One finger's change, dispatched as a TouchEvent on the canvas. `x` and `y` are shares of the
// canvas's width and height from its top-left corner; `phase` is 0 start, 1 move, 2 end,
// 3 cancel. The fingers still down are kept on the page (Module.relayedTouches), so that every
// event lists them all, as the browser's own do.
// clang-format off
EM_JS(void, DispatchCanvasTouch, (int phase, int identifier, double x, double y), {
    var canvas = document.getElementById('canvas');
    var rect = canvas.getBoundingClientRect();
    var clientX = rect.left + x * rect.width;
    var clientY = rect.top + y * rect.height;
    var touch = new Touch({
        identifier : identifier,
        target : canvas,
        clientX : clientX,
        clientY : clientY,
        pageX : clientX + window.scrollX,
        pageY : clientY + window.scrollY,
        screenX : clientX + window.screenX,
        screenY : clientY + window.screenY,
        radiusX : 10,
        radiusY : 10,
        force : 1
    });
    var down = Module.relayedTouches || (Module.relayedTouches = new Map());
    if (phase < 2) {
        down.set(identifier, touch);
    } else {
        down.delete(identifier);
    }
    var fingers = Array.from(down.values());
    var type = [ 'touchstart', 'touchmove', 'touchend', 'touchcancel' ][phase];
    canvas.dispatchEvent(new TouchEvent(type, {
        bubbles : true,
        cancelable : true,
        composed : true,
        touches : fingers,
        targetTouches : fingers,
        changedTouches : [touch]
    }));
});
// clang-format on

namespace web {

TouchRelay::TouchRelay(engine::Engine& engine, std::ostream& out, std::ostream& err)
    : _engine(engine), _out(out), _err(err), _probe(engine.GetScene()) {}

void TouchRelay::Play(std::vector<app::TouchEvent> touches) {
    const double now = _engine.GetTime().UnscaledTimeSinceStart();
    for (app::TouchEvent& touch : touches) {
        touch.at += now;
    }
    _player.Add(touches);
    _used = true;
}

void TouchRelay::Autoplay(const app::AutoplayOptions& options) {
    _autoplayer = std::make_unique<app::Autoplayer>(options, _out, _err);
    _used = true;
}

const char* TouchRelay::Progress() const {
    if (!_used) {
        return "idle";
    }
    if (_autoplayer) {
        return _autoplayer->Failed() ? "failed" : _autoplayer->Done() ? "done" : "playing";
    }
    return _player.IsIdle() ? "done" : "playing";
}

void TouchRelay::AfterFrame() {
    if (!_used) {
        return;
    }
    const double clock = _engine.GetTime().UnscaledTimeSinceStart();
    const engine::Vec2 screen(static_cast<float>(engine::Screen::Width()),
                              static_cast<float>(engine::Screen::Height()));
    _probe.Refresh();
    if (_autoplayer && !_autoplayer->Finished()) {
        _autoplayer->Tick(_engine.GetScene(), _probe, _player, clock, screen);
    }
    _player.Tick(_fingers, _engine.GetScene(), clock, screen, _err);
    // This frame's changes of the relay's fingers, in the order the fingers went down.
    _fingers.BeginFrame(_engine.GetTime().UnscaledDeltaTime());
    for (int i = 0; i < _fingers.TouchCount(); ++i) {
        const engine::Touch& touch = _fingers.GetTouch(i);
        int phase = 0;
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                phase = 0;
                break;
            case engine::TouchPhase::Moved:
                phase = 1;
                break;
            case engine::TouchPhase::Stationary:
                continue;
            case engine::TouchPhase::Ended:
                phase = 2;
                break;
            case engine::TouchPhase::Canceled:
                phase = 3;
                break;
        }
        DispatchCanvasTouch(phase, touch.fingerId, touch.position.x / screen.x,
                            1.0 - touch.position.y / screen.y);
        ++_dispatched;
    }
}

}  // namespace web
