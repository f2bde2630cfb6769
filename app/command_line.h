// The carfactory command line: what a run should do, parsed from argv. Parsing never exits the
// process; it reports what was wrong so that main can print it and choose the exit status.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/play_style.h"

namespace app {

struct RunOptions {
    bool headless = false;
    bool showHelp = false;
    std::string scenePath;  // empty: the game's own scene
    // A template (relative to the assets folder) to run alone, instantiated into an empty scene,
    // instead of a scene. Empty: none.
    std::string templatePath;
    // Any warning or error logged during the run makes it fail after it has been printed.
    bool strict = false;
    // --format-data: rewrite (or with --check only list) authored files; no game runs.
    bool formatData = false;
    bool check = false;
    std::vector<std::string> files;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    float frameTime = 1.0f / 60.0f;
    std::optional<uint64_t> seed;
    // Screenshot run: the frames up to `screenshotAt` seconds of game time run at the fixed frame
    // time, then that frame is drawn offscreen and written to this PNG file. Empty: no screenshot.
    std::string screenshotPath;
    std::optional<double> screenshotAt;
    // Window or screenshot size in pixels; 0 when not given (the window's default, 540 x 960).
    int width = 0;
    int height = 0;
    // --input: a touch file (app/touch_script.h) to play; --record: where to write what the
    // fingers did in that format. Empty: none.
    std::string inputPath;
    std::string recordPath;
    // One line per gameplay event on the output (app/gameplay_trace.h).
    bool trace = false;
    // The player's preferences file; empty: the platform's data folder.
    std::string savePath;
    // The built-in player (app/autoplayer.h) completes this many levels, then the run ends.
    bool autoplay = false;
    int levels = 1;
    // How it plays (--upgrades, --driving), and the CSV file its levels go to (--report; empty:
    // none).
    PlayStyle style;
    std::string reportPath;
    // Game seconds a level may take the autoplayer before the run gives up (not an option: tests
    // shorten it).
    double autoplayLevelSeconds = 300.0;
};

struct ParseResult {
    RunOptions options;
    std::string error;  // empty when the command line was understood

    bool Ok() const { return error.empty(); }
};

class CommandLine {
public:
    // Largest window or screenshot side accepted by --size, in pixels.
    static constexpr int MAX_SIZE = 4096;
    // Most levels --levels accepts.
    static constexpr int MAX_LEVELS = 1000;

    static ParseResult Parse(const std::vector<std::string>& arguments);
    static std::string Usage();
};

}  // namespace app
