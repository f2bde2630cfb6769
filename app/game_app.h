// One run of the game as the command line asked for it: sets up the engine, registers the
// game's components, loads the scene and drives the frames, in one of three ways: in a window
// (the default), headless at a fixed frame time (--headless), or headless up to a moment that is
// then drawn offscreen and written to a PNG (--screenshot). Messages go to the given streams so
// that tests can run it in-process.
#pragma once

#include <chrono>
#include <filesystem>
#include <iosfwd>

#include "app/command_line.h"
#include "app/play_session.h"

namespace engine {
class Engine;
struct HeadlessLimits;
}  // namespace engine

namespace app {

class GameApp {
public:
    // Exit statuses of a run.
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_BAD_DATA = 1;
    static constexpr int EXIT_USAGE = 2;
    // The autoplayer gave up: a level did not finish in time, or there was no game to play.
    static constexpr int EXIT_AUTOPLAY_FAILED = 3;
    // Seconds of game time between the progress lines of a headless run.
    static constexpr double PROGRESS_SECONDS = 10.0;

    GameApp(std::filesystem::path assetsRoot, std::ostream& out, std::ostream& err)
        : _assetsRoot(std::move(assetsRoot)), _out(out), _err(err) {}

    // EXIT_OK, EXIT_BAD_DATA (the scene, a touch file, the window, the renderer, the screenshot
    // or the recording failed; the message says which), EXIT_USAGE (options that cannot work
    // together, a path that cannot be written) or EXIT_AUTOPLAY_FAILED.
    // With options.strict, a run that logged any warning or error ends with EXIT_BAD_DATA.
    int Run(const RunOptions& options);

private:
    int RunGame(const RunOptions& options);
    // Fills the engine's scene from the options: the scene file, or one template in an empty
    // scene. False after printing why not.
    bool LoadContent(const RunOptions& options, engine::Engine& engine);
    // Reads and checks what the session needs from the options: the touch file, the recording's
    // and the save's paths. EXIT_OK, or the status after printing why not.
    int PrepareSession(const RunOptions& options, SessionOptions& session);
    // Headless frames up to the limits (or until the autoplayer is done), the session's work
    // after each; with `progress`, a line every PROGRESS_SECONDS of game time.
    int64_t RunFrames(engine::Engine& engine, const engine::HeadlessLimits& limits,
                      PlaySession& session, bool progress);
    // Writes the recording; the run's status.
    int EndSession(PlaySession& session);

    // Milliseconds since this app was made (main makes it first thing: the startup figure).
    double MillisecondsSinceStart() const;

    std::chrono::steady_clock::time_point _started = std::chrono::steady_clock::now();
    std::filesystem::path _assetsRoot;
    std::ostream& _out;
    std::ostream& _err;
};

}  // namespace app
