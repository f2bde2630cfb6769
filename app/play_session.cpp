/*
 * Runs the touch player, recorder, trace and autoplayer around the frames of one engine. After
 * construction the order is Prepare, Begin, AfterFrame for each frame, then End. The recorder
 * watches the engine's input and supplies both the trace and the recording, while the autoplayer
 * acts through the same player that plays the given touches.
 */
#include "app/play_session.h"

#include "app/touch_script.h"
#include "engine/input/screen.h"
#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"

namespace app {

PlaySession::PlaySession(engine::Engine& engine, SessionOptions options, std::ostream& out,
                         std::ostream& err)
    : _engine(engine),
      _options(std::move(options)),
      _err(err),
      _probe(engine.GetScene()),
      _player(_options.touchFile),
      _saveWatcher(_options.saveFile, std::string(game::GameManager::SAVE_KEY)) {
    _player.Add(_options.touches);
    // The trace gets its touches from the recorder, so it needs one even when no recording is
    // written.
    if (!_options.recordFile.empty() || _options.trace) {
        _recorder = std::make_unique<TouchRecorder>();
    }
    if (_options.trace) {
        // The callback holds `this`, so the session must stay in place while the trace lives.
        _trace = std::make_unique<GameplayTrace>(out, engine.GetTime(),
                                                 [this] { return _saveWatcher.Current(); });
    }
    if (!_options.reportFile.empty()) {
        // A failed open raises nothing here; the stream stays closed and Prepare reports it.
        _report.open(_options.reportFile);
    }
    if (_options.autoplay) {
        _autoplayer = std::make_unique<Autoplayer>(*_options.autoplay, out, err,
                                                   _report.is_open() ? &_report : nullptr);
    }
}

bool PlaySession::Prepare(std::string& error) const {
    error = _player.CheckTargets(_engine.GetScene());
    if (error.empty() && !_options.reportFile.empty() && !_report.is_open()) {
        error = "cannot write the report '" + _options.reportFile.string() + "'";
    }
    return error.empty();
}

engine::Vec2 PlaySession::ScreenSize() const {
    return {static_cast<float>(engine::Screen::Width()),
            static_cast<float>(engine::Screen::Height())};
}

bool PlaySession::HasWork() const {
    return !_player.IsIdle() || _recorder || _trace || _autoplayer;
}

void PlaySession::Begin() {
    _player.Tick(_engine.GetInput(), _engine.GetScene(), 0.0, ScreenSize(), _err);
}

// The order matters: the probe is refreshed before its readers, the recorder sees the input before
// the player's tick can change it, and the autoplayer runs before the player so that touches it
// adds can be handled in the same tick.
void PlaySession::AfterFrame() {
    const double clock = _engine.GetTime().UnscaledTimeSinceStart();
    const engine::Vec2 screenSize = ScreenSize();
    if (_trace || _autoplayer) {
        _probe.Refresh();
    }
    if (_recorder) {
        _recorder->Observe(_engine.GetInput(), clock, screenSize);
    }
    if (_trace) {
        _trace->Observe(_probe, _recorder->TakeNew());
    }
    if (_autoplayer) {
        _autoplayer->Tick(_engine.GetScene(), _probe, _player, clock, screenSize);
    }
    _player.Tick(_engine.GetInput(), _engine.GetScene(), clock, screenSize, _err);
}

// Finish comes before TakeNew so that touches it completes still reach the trace. The probe is not
// refreshed here, so the trace sees the state of the last AfterFrame. A record file implies a
// recorder, as the constructor makes one for it.
bool PlaySession::End(std::string& error) {
    if (_recorder) {
        _recorder->Finish();
    }
    if (_trace && _recorder) {
        _trace->Observe(_probe, _recorder->TakeNew());
    }
    if (_options.recordFile.empty()) {
        return true;
    }
    return TouchScript::Write(_options.recordFile, _recorder->Events(), error);
}

}  // namespace app
