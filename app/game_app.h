// One run of the game as the command line asked for it: sets up the engine, registers the
// game's components, loads the scene and drives the frames. Messages go to the given streams so
// that tests can run it in-process.
#pragma once

#include <filesystem>
#include <iosfwd>

#include "app/command_line.h"

namespace app {

class GameApp {
public:
    // Exit statuses of a run.
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_BAD_DATA = 1;
    static constexpr int EXIT_USAGE = 2;

    GameApp(std::filesystem::path assetsRoot, std::ostream& out, std::ostream& err)
        : _assetsRoot(std::move(assetsRoot)), _out(out), _err(err) {}

    int Run(const RunOptions& options);

private:
    std::filesystem::path _assetsRoot;
    std::ostream& _out;
    std::ostream& _err;
};

}  // namespace app
