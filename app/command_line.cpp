/*
 * Turns the program's arguments into RunOptions, or into a message in result.error that says what
 * is wrong. Parse walks the arguments once: each round splits off an inline value, finds the
 * option by name, checks its value and stores it. Options that cannot go together are refused only
 * after the loop, so their order on the line does not matter. The first problem ends the parse,
 * and CheckAutoplay has the last word on what is tied to the autoplayer. Nothing here opens or
 * looks for the files named.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {
namespace {

// from_chars takes no leading space or plus sign and reports overflow as an error; ptr == end
// refuses trailing characters. So "12" and "-3" pass, while "12x", "1.5" and an empty text fail.
// Callers check the sign and range themselves.
bool ParseWhole(const std::string& text, int64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc{} && ptr == end;
}

bool ParseSeconds(const std::string& text, double& out) {
    // strtod reads nothing from an empty text and stops at its start, which is also its end, so
    // the test below would take it as 0.
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The whole text must be used up, and isfinite refuses "inf", "nan" and numbers too large for
    // a double, such as "1e999".
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// "WxH", both sides whole numbers of pixels in 1..MAX_SIZE.
bool ParseSize(const std::string& text, int& width, int& height) {
    // "540x960" splits at the first x into 540 and 960. In "1x2x3" the rest, "2x3", is not a whole
    // number, so the text fails.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return false;
    }
    int64_t w = 0;
    int64_t h = 0;
    if (!ParseWhole(text.substr(0, x), w) || !ParseWhole(text.substr(x + 1), h)) {
        return false;
    }
    // The range is tested on the 64-bit values, so the casts to int below cannot cut anything off.
    // Width and height are written only when both sides are good.
    if (w < 1 || h < 1 || w > CommandLine::MAX_SIZE || h > CommandLine::MAX_SIZE) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

ParseResult& CheckAutoplay(ParseResult& result, const std::string& autoplayOnly) {
    const RunOptions& options = result.options;
    // At most one message is set, from the first rule that is broken. With none broken the result
    // goes back as it came.
    if (!autoplayOnly.empty() && !options.autoplay) {
        result.error = autoplayOnly + " goes with --autoplay";
    } else if (options.autoplay && !options.inputPath.empty()) {
        result.error = "give --input or --autoplay, not both: both would touch the screen";
    } else if (options.autoplay &&
               (options.frames || options.seconds || !options.screenshotPath.empty())) {
        result.error =
            "--autoplay stops by itself after --levels; give no --frames, --seconds or "
            "--screenshot";
    }
    return result;
}

}  // namespace

ParseResult CommandLine::Parse(const std::vector<std::string>& arguments) {
    ParseResult result;
    RunOptions& options = result.options;
    // The first option given that only the autoplayer takes.
    std::string autoplayOnly;
    // Returns a copy of the result, so any branch of the loop can leave Parse with "return
    // fail(...)". Options read before the problem stay in it beside the message.
    auto fail = [&result](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Options that take a value accept "--name value" and "--name=value".
        std::string name = argument;
        std::optional<std::string> inlineValue;
        // Only arguments that begin with -- are split, so a file called a=b.json stays whole. The
        // split is at the first equals sign: "--save=x=y" gives the name --save and the value
        // "x=y".
        if (const size_t equals = argument.find('=');
            argument.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = argument.substr(0, equals);
            inlineValue = argument.substr(equals + 1);
        }
        // Without an inline value this takes the next argument and moves i past it, so it may be
        // called only once per option. The next argument is taken whatever it looks like; that is
        // how "--seed -1" reaches the range check and gets its message.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) {
                return inlineValue;
            }
            if (i + 1 < arguments.size()) {
                return arguments[++i];
            }
            return std::nullopt;
        };
        if (name == "--help" || name == "-h") {
            // Parsing goes on after help, so a mistake elsewhere on the line is still reported.
            options.showHelp = true;
        } else if (name == "--headless") {
            options.headless = true;
        } else if (name == "--strict") {
            options.strict = true;
        } else if (name == "--format-data") {
            options.formatData = true;
        } else if (name == "--check") {
            options.check = true;
        } else if (name == "--trace") {
            options.trace = true;
        } else if (name == "--autoplay") {
            options.autoplay = true;
        } else if (name == "--template") {
            const auto path = value();
            if (!path || path->empty()) {
                return fail("--template needs the path of a template file under the assets folder");
            }
            options.templatePath = *path;
        } else if (!argument.empty() && argument.front() != '-') {
            // File names are gathered even if --format-data has not come yet; after the loop they
            // are refused if it never did.
            options.files.push_back(argument);
        } else if (name == "--scene") {
            const auto path = value();
            if (!path || path->empty()) {
                return fail("--scene needs the path of a scene file");
            }
            options.scenePath = *path;
        } else if (name == "--frames") {
            const auto text = value();
            int64_t frames = 0;
            // The message shows '' when the value is missing, since value_or then gives an empty
            // text.
            if (!text || !ParseWhole(*text, frames) || frames < 0) {
                return fail("--frames needs a whole number of frames (0 or more), got '" +
                            text.value_or("") + "'");
            }
            options.frames = frames;
        } else if (name == "--seconds") {
            const auto text = value();
            double seconds = 0.0;
            if (!text || !ParseSeconds(*text, seconds) || seconds < 0.0) {
                return fail("--seconds needs a number of seconds (0 or more), got '" +
                            text.value_or("") + "'");
            }
            options.seconds = seconds;
        } else if (name == "--frame-time") {
            const auto text = value();
            double seconds = 0.0;
            // Unlike --seconds this refuses 0, as frames of no length would never add up to any
            // game time.
            if (!text || !ParseSeconds(*text, seconds) || seconds <= 0.0 || seconds > 1.0) {
                return fail("--frame-time needs seconds per frame above 0 and at most 1, got '" +
                            text.value_or("") + "'");
            }
            options.frameTime = static_cast<float>(seconds);
        } else if (name == "--seed") {
            const auto text = value();
            int64_t seed = 0;
            if (!text || !ParseWhole(*text, seed) || seed < 0) {
                return fail("--seed needs a whole number (0 or more), got '" + text.value_or("") +
                            "'");
            }
            // The sign was checked above, so the cast cannot wrap round; the largest seed is that
            // of int64_t.
            options.seed = static_cast<uint64_t>(seed);
        } else if (name == "--screenshot") {
            const auto path = value();
            if (!path || path->empty()) {
                return fail("--screenshot needs the path of the PNG file to write");
            }
            options.screenshotPath = *path;
        } else if (name == "--at") {
            const auto text = value();
            double seconds = 0.0;
            if (!text || !ParseSeconds(*text, seconds) || seconds < 0.0) {
                return fail("--at needs a number of seconds of game time (0 or more), got '" +
                            text.value_or("") + "'");
            }
            options.screenshotAt = seconds;
        } else if (name == "--input" || name == "--record" || name == "--save") {
            // Three path options share this branch. The conditional at its end yields the member
            // itself, not a copy, so the path is assigned straight into the option that was named.
            const auto path = value();
            if (!path || path->empty()) {
                return fail(name + (name == "--input" ? " needs the path of a touch file to play"
                                    : name == "--record"
                                        ? " needs the path of the touch file to write"
                                        : " needs the path of the preferences file"));
            }
            (name == "--input"    ? options.inputPath
             : name == "--record" ? options.recordPath
                                  : options.savePath) = *path;
        } else if (name == "--levels") {
            const auto text = value();
            int64_t levels = 0;
            // Tested as a 64-bit number before the cast to int, so a huge count is refused rather
            // than cut to a small one.
            if (!text || !ParseWhole(*text, levels) || levels < 1 || levels > MAX_LEVELS) {
                return fail("--levels needs a whole number of levels, 1 to " +
                            std::to_string(MAX_LEVELS) + ", got '" + text.value_or("") + "'");
            }
            options.levels = static_cast<int>(levels);
            // The first such option is kept for the message: "--levels 3 --report a.csv" without
            // --autoplay gives "--levels goes with --autoplay". The test waits until the end
            // because --autoplay may come later.
            autoplayOnly = autoplayOnly.empty() ? name : autoplayOnly;
        } else if (name == "--upgrades" || name == "--driving") {
            const auto text = value();
            const bool upgrades = name == "--upgrades";
            // Only the parser of the option given is asked and the other style stays empty, so two
            // empty styles mean the text was not understood.
            const std::optional<UpgradeStyle> upgradeStyle =
                upgrades ? PlayStyle::ParseUpgrades(text.value_or("")) : std::nullopt;
            const std::optional<DrivingStyle> drivingStyle =
                upgrades ? std::nullopt : PlayStyle::ParseDriving(text.value_or(""));
            if (!upgradeStyle && !drivingStyle) {
                return fail(name +
                            (upgrades ? " needs never, cheapest or valuable"
                                      : " needs perfect or careless") +
                            ", got '" + text.value_or("") + "'");
            }
            if (upgradeStyle) {
                options.style.upgrades = *upgradeStyle;
            } else {
                options.style.driving = *drivingStyle;
            }
            autoplayOnly = autoplayOnly.empty() ? name : autoplayOnly;
        } else if (name == "--report") {
            const auto path = value();
            if (!path || path->empty()) {
                return fail("--report needs the path of the CSV file to write");
            }
            options.reportPath = *path;
            autoplayOnly = autoplayOnly.empty() ? name : autoplayOnly;
        } else if (name == "--size") {
            const auto text = value();
            if (!text || !ParseSize(*text, options.width, options.height)) {
                return fail("--size needs WIDTHxHEIGHT in pixels, each 1 to " +
                            std::to_string(MAX_SIZE) + ", got '" + text.value_or("") + "'");
            }
        } else {
            return fail("unknown option '" + argument + "'");
        }
        // A flag given as "--strict=yes" has already been set by now, but the error returned here
        // refuses the whole line. A new flag without a value must be added to this list, or its
        // inline value would be silently ignored.
        if (inlineValue && (name == "--help" || name == "-h" || name == "--headless" ||
                            name == "--strict" || name == "--format-data" || name == "--check" ||
                            name == "--trace" || name == "--autoplay")) {
            return fail("option '" + name + "' takes no value");
        }
    }
    // From here on the checks concern combinations, which need all the arguments read.
    if (options.formatData && options.files.empty()) {
        return fail("--format-data needs the files to format");
    }
    // files.front() is reached only when check is false, and then the condition guarantees that
    // files is not empty.
    if (!options.formatData && (options.check || !options.files.empty())) {
        return fail(options.check ? "--check goes with --format-data"
                                  : "unexpected argument '" + options.files.front() + "'");
    }
    if (options.strict && !options.headless && options.screenshotPath.empty()) {
        return fail("--strict needs --headless or --screenshot");
    }
    if (!options.templatePath.empty() && !options.scenePath.empty()) {
        return fail("give --scene or --template, not both");
    }
    if (options.frames && options.seconds) {
        return fail("give --frames or --seconds, not both");
    }
    if (options.screenshotAt && options.screenshotPath.empty()) {
        return fail("--at needs --screenshot (it is the game time the screenshot shows)");
    }
    if (!options.screenshotPath.empty() && (options.frames || options.seconds)) {
        return fail("--screenshot stops at --at; give no --frames or --seconds with it");
    }
    // The autoplay rules come last, so a general conflict is reported first: "--autoplay --frames
    // 5 --seconds 2" is told to give --frames or --seconds, not both.
    return CheckAutoplay(result, autoplayOnly);
}

std::string CommandLine::Usage() {
    // The text is one literal joined from adjacent strings. Its numbers, such as 4096 and the
    // defaults, are typed in rather than taken from constants, so a change of a limit, default or
    // option has to be made here as well.
    return "Usage: carfactory [options]\n"
           "\n"
           "Runs the car factory game in a window (540x960 unless --size says otherwise).\n"
           "\n"
           "Options:\n"
           "  --headless         run without a window, at a fixed frame time\n"
           "  --scene PATH       load this scene file instead of the game's own scene\n"
           "  --template PATH    run one template (under the assets folder) in an empty scene\n"
           "  --strict           fail the run (after it ends) if anything logged a warning\n"
           "                     or an error; needs --headless or --screenshot\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop after S seconds of game time\n"
           "  --frame-time S     seconds per headless frame (default 1/60)\n"
           "  --seed N           make every random choice reproducible\n"
           "  --screenshot PATH  draw one frame offscreen (no display needed), write it to\n"
           "                     PATH as a PNG and exit\n"
           "  --at S             the game time the screenshot shows (default 0: the first frame)\n"
           "  --size WxH         window or screenshot size in pixels, each 1 to 4096\n"
           "  --input FILE       play the timed touches of a touch file (JSON, see the README)\n"
           "  --record FILE      write what the fingers did as a touch file at the end\n"
           "  --trace            print one line per gameplay event (state, level, money,\n"
           "                     saves, damage, result panel, touches)\n"
           "  --save PATH        the player's preferences file (default: the user's data\n"
           "                     folder); tests and autoplay runs give a temporary one\n"
           "  --autoplay         a built-in player completes levels through the touch path,\n"
           "                     printing one line per level, then the run ends\n"
           "  --levels N         levels the autoplayer completes (default 1)\n"
           "  --upgrades STYLE   what the autoplayer buys on the home screen: never,\n"
           "                     cheapest (the cheapest upgrade it can afford, as often as\n"
           "                     it can; the default) or valuable (saves for the upgrade\n"
           "                     that adds most to a car's price per unit of money)\n"
           "  --driving STYLE    how it drives: perfect (round the traffic, through the\n"
           "                     checkpoints; the default) or careless (into the traffic,\n"
           "                     past the checkpoints, Retry when wrecked)\n"
           "  --report FILE      write one CSV row per completed level (style, seed, money\n"
           "                     before and after, upgrades and their price, damage, hits,\n"
           "                     checkpoints, restarts, income, game seconds)\n"
           "  -h, --help         show this help and exit\n"
           "\n"
           "  --format-data [--check] FILES...\n"
           "                     rewrite authored JSON files into their canonical form, or\n"
           "                     with --check list those that are not (exit status 1 if any)\n"
           "\n"
           "Without --frames or --seconds a run goes on until the window is closed or it is\n"
           "interrupted (Ctrl-C). Exit status: 0 done, 1 bad data (a scene or touch file),\n"
           "2 options or paths that cannot work, 3 the autoplayer gave up.\n"
           "\n"
           "Examples: carfactory --headless --screenshot out.png --at 2.5 --size 1080x1920\n"
           "          carfactory --headless --autoplay --levels 3 --save /tmp/cf/prefs.json\n"
           "          carfactory --headless --autoplay --levels 50 --upgrades valuable\n"
           "                     --driving careless --seed 2 --report levels.csv\n";
}

}  // namespace app
