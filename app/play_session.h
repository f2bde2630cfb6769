// What a run does beside the game itself, after each frame: plays the touches of --input and
// those the autoplayer decides on, records the fingers for --record, prints the --trace lines,
// and tells the run when the autoplayer is done. GameApp makes one for every run; tests make
// their own around an engine of theirs.
#pragma once

#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplayer.h"
#include "app/game_probe.h"
#include "app/gameplay_trace.h"
#include "app/save_file_watcher.h"
#include "app/touch_event.h"
#include "app/touch_player.h"
#include "app/touch_recorder.h"

namespace engine {
class Engine;
}

namespace app {

struct SessionOptions {
    // Touches to play, and the file they came from (for messages).
    std::vector<TouchEvent> touches;
    std::string touchFile;
    // Where to write the recording; empty: no recording.
    std::filesystem::path recordFile;
    bool trace = false;
    std::optional<AutoplayOptions> autoplay;
    // Where the autoplayer writes its CSV report; empty: no report.
    std::filesystem::path reportFile;
    // The preferences file whose saved record the trace shows (empty without a trace).
    std::filesystem::path saveFile;
};

class PlaySession {
public:
    PlaySession(engine::Engine& engine, SessionOptions options, std::ostream& out,
                std::ostream& err);

    // Once the scene has loaded: false with `error` set when a touch aims at a node the scene
    // does not have, or the report cannot be written.
    bool Prepare(std::string& error) const;
    // There is something to do after each frame (touches, a recording, a trace, an autoplayer).
    bool HasWork() const;
    // Before the first frame: the touches due at 0 go down.
    void Begin();
    // After every frame.
    void AfterFrame();
    // The autoplayer is done, or has given up.
    bool Finished() const { return _autoplayer && _autoplayer->Finished(); }
    bool Failed() const { return _autoplayer && _autoplayer->Failed(); }
    // After the last frame: writes the recording. False with `error` set when it cannot.
    bool End(std::string& error);

    const TouchRecorder* Recorder() const { return _recorder.get(); }

private:
    engine::Vec2 ScreenSize() const;

    engine::Engine& _engine;
    SessionOptions _options;
    std::ostream& _err;
    GameProbe _probe;
    TouchPlayer _player;
    SaveFileWatcher _saveWatcher;
    std::unique_ptr<TouchRecorder> _recorder;
    std::unique_ptr<GameplayTrace> _trace;
    std::ofstream _report;
    std::unique_ptr<Autoplayer> _autoplayer;
};

}  // namespace app
