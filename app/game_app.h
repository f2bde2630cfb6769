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

namespace engine {
class Engine;
}

namespace app {

class GameApp {
public:
    // Exit statuses of a run.
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_BAD_DATA = 1;
    static constexpr int EXIT_USAGE = 2;

    GameApp(std::filesystem::path assetsRoot, std::ostream& out, std::ostream& err)
        : _assetsRoot(std::move(assetsRoot)), _out(out), _err(err) {}

    // EXIT_OK, EXIT_BAD_DATA (the scene, the window, the renderer or the screenshot file
    // failed; the message says which) or EXIT_USAGE (options that cannot work together).
    // With options.strict, a run that logged any warning or error ends with EXIT_BAD_DATA.
    int Run(const RunOptions& options);

private:
    int RunGame(const RunOptions& options);
    // Fills the engine's scene from the options: the scene file, or one template in an empty
    // scene. False after printing why not.
    bool LoadContent(const RunOptions& options, engine::Engine& engine);

    // Milliseconds since this app was made (main makes it first thing: the startup figure).
    double MillisecondsSinceStart() const;

    std::chrono::steady_clock::time_point _started = std::chrono::steady_clock::now();
    std::filesystem::path _assetsRoot;
    std::ostream& _out;
    std::ostream& _err;
};

}  // namespace app
