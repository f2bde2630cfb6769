/*
 * Carries out one run of the game, from parsed options to an exit status. Output paths and the
 * touch file are checked first, then a run that draws opens its window and renderer, then the
 * engine is built and given its content, and a PlaySession is set up on it. A windowed run leaves
 * the loop to the window's driver, while headless and screenshot runs share the fixed-step loop in
 * RunFrames; in both, the session's work follows each frame. Failures are printed where they
 * happen, and their status travels back through the return values.
 */
#include "app/game_app.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "app/asset_name_checks.h"
#include "app/frame_hook.h"
#include "app/save_location.h"
#include "app/touch_script.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/guid.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/screen.h"
#include "engine/renderer/renderer.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_components.h"
#include "engine/runtime/headless_driver.h"
#include "engine/window/desktop_audio.h"
#include "engine/window/png_file.h"
#include "engine/window/window.h"
#include "engine/window/window_driver.h"
#include "game/core/game_components.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A screenshot or a recording goes into an existing folder; checked before any frame runs so
// that a typo does not cost the whole run. Nothing is created here.
bool CheckOutputPath(const std::filesystem::path& path, const char* what, std::string& error) {
    // With an error_code the file system calls return false instead of throwing, so a path that
    // cannot be examined is reported like a missing folder.
    std::error_code ec;
    // A bare name such as "shot.png" has no parent path, so the current folder is tested in its
    // place.
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, ec)) {
        error = std::string("cannot write ") + what + " '" + path.string() + "': the folder '" +
                folder.string() + "' does not exist";
        return false;
    }
    if (std::filesystem::is_directory(path, ec)) {
        error = std::string("cannot write ") + what + " '" + path.string() + "': it is a folder";
        return false;
    }
    return true;
}

// The game's preferences store belongs to one run: let go when the run ends, after its engine.
struct SaveRelease {
    // Copying is deleted because every copy's destructor would release the store once more.
    SaveRelease() = default;
    SaveRelease(const SaveRelease&) = delete;
    SaveRelease& operator=(const SaveRelease&) = delete;
    ~SaveRelease() { SaveLocation::Release(); }
};

}  // namespace

double GameApp::MillisecondsSinceStart() const {
    return MillisecondsBetween(_started, Clock::now());
}

// Without strict the run goes straight to RunGame. With it, a log sink surrounds the whole of
// RunGame, including the teardown of its engine, so messages logged while things are destroyed
// count as well.
int GameApp::Run(const RunOptions& options) {
    if (!options.strict) {
        return RunGame(options);
    }
    int logged = 0;
    engine::Log::Sink previous =
        engine::Log::SetSink([this, &logged](engine::LogLevel level, std::string_view message) {
            // Info messages are printed but not counted; only warnings and errors can turn the run
            // into a failure.
            const bool counts = level != engine::LogLevel::Info;
            logged += counts ? 1 : 0;
            _err << (level == engine::LogLevel::Info      ? "[info] "
                     : level == engine::LogLevel::Warning ? "[warning] "
                                                          : "[error] ")
                 << message << "\n";
        });
    int status = RunGame(options);
    // The sink holds a reference to the local counter, so the previous one has to be back before
    // this function returns.
    engine::Log::SetSink(std::move(previous));
    // Only a successful status is replaced: two warnings in a run that ended with EXIT_OK give
    // EXIT_BAD_DATA, but a run that already failed keeps its own, more telling status.
    if (status == EXIT_OK && logged > 0) {
        _err << "carfactory: --strict: " << logged
             << (logged == 1 ? " warning or error was" : " warnings or errors were")
             << " logged during the run\n";
        status = EXIT_BAD_DATA;
    }
    return status;
}

// Fills the engine's scene from a template if one is named, otherwise from a scene file; a
// template path therefore wins when both are set. On failure the reason has already been printed,
// and the caller only has to choose the exit status.
bool GameApp::LoadContent(const RunOptions& options, engine::Engine& engine) {
    if (options.templatePath.empty()) {
        const std::filesystem::path scene = options.scenePath.empty()
                                                ? _assetsRoot / "scenes" / "game.json"
                                                : std::filesystem::path(options.scenePath);
        const engine::LoadResult loaded = engine.LoadScene(scene);
        if (!loaded.ok) {
            _err << "carfactory: cannot load the scene: " << loaded.error << "\n";
        }
        return loaded.ok;
    }
    // Materials come with the first scene load otherwise; the template's names need them.
    engine.Materials().LoadFolder();
    std::string error;
    const engine::SceneNode* prototype = engine.Templates().Get(options.templatePath, error);
    if (prototype == nullptr) {
        _err << "carfactory: cannot load the template: " << error << "\n";
        return false;
    }
    // The scene is reset only after the template was found, and takes the template's path as its
    // name.
    engine.ResetScene(options.templatePath, 0).Instantiate(*prototype);
    return true;
}

// Runs the stages in a fixed order and returns at the first that fails. The order of the local
// objects matters as much as that of the calls: they are destroyed in reverse, on early returns
// too, so moving a declaration changes what is still alive during teardown.
int GameApp::RunGame(const RunOptions& options) {
    // Seeding comes before the engine and scene exist, since identifiers drawn earlier would not
    // follow the seed. Random takes only the low 32 bits: a seed of 4294967297 (2^32 + 1) reaches
    // it as 1.
    if (options.seed) {
        // Every chance in the game comes from fresh identifiers; seeding them makes runs repeat.
        engine::Guid::SetDeterministicSeed(*options.seed);
        engine::Random::Shared().Seed(static_cast<uint32_t>(*options.seed));
    }
    const bool screenshot = !options.screenshotPath.empty();
    // A screenshot run does not count as windowed even though it opens an offscreen window, and it
    // opens one with headless set as well. It goes through the fixed-step loop below and draws
    // once at the end.
    const bool windowed = !options.headless && !screenshot;
    // The size counts only when both sides are given; otherwise both fall back to the defaults.
    const bool sized = options.width > 0 && options.height > 0;
    const int width = sized ? options.width : engine::WindowOptions::DEFAULT_WIDTH;
    const int height = sized ? options.height : engine::WindowOptions::DEFAULT_HEIGHT;
    if (screenshot) {
        std::string error;
        if (!CheckOutputPath(options.screenshotPath, "the screenshot", error)) {
            _err << "carfactory: " << error << "\n";
            return EXIT_USAGE;
        }
    }
    SessionOptions sessionOptions;
    if (const int status = PrepareSession(options, sessionOptions); status != EXIT_OK) {
        return status;
    }
    // The window and renderer come first: without them a windowed or screenshot run cannot do
    // its job, so it fails before loading anything. Declared before the engine so that they
    // outlive it, and the renderer before the window so its GL objects go while the context is
    // still there.
    const Clock::time_point windowStarted = Clock::now();
    engine::Window window;
    engine::Renderer renderer;
    Clock::time_point windowOpen = windowStarted;
    if (windowed || screenshot) {
        engine::WindowOptions windowOptions;
        windowOptions.width = width;
        windowOptions.height = height;
        windowOptions.offscreen = screenshot;
        std::string error;
        if (!window.Open(windowOptions, error)) {
            _err << "carfactory: " << error << "\n";
            return EXIT_BAD_DATA;
        }
        windowOpen = Clock::now();
        if (!renderer.Initialize(_assetsRoot, error)) {
            _err << "carfactory: cannot draw: " << error << "\n";
            return EXIT_BAD_DATA;
        }
    }
    const Clock::time_point windowReady = Clock::now();
    // The UI lays itself out for the screen it is on; tell it before the scene wakes up. A
    // window's drawable may be larger than asked on a high-density display.
    int screenWidth = width;
    int screenHeight = height;
    if (windowed) {
        // Only a windowed run takes the drawable's size. A screenshot keeps the requested one,
        // because the picture is rendered, read back and written with width and height.
        window.DrawableSize(screenWidth, screenHeight);
    }
    const bool setScreen = windowed || screenshot || sized;
    if (setScreen) {
        engine::Screen::SetSize(screenWidth, screenHeight);
    }

    // Being declared above the engine is what makes the store go after it, whichever return ends
    // the run.
    const SaveRelease saveRelease;
    // The resolved file may also be filled in for a trace alone, so the option itself is tested
    // here, not the resolved path.
    if (!options.savePath.empty()) {
        // Without --save the game opens its default file itself, when it first needs it.
        SaveLocation::Use(sessionOptions.saveFile);
    }
    engine::Engine engine(_assetsRoot);
    if (windowed && !options.autoplay) {
        // A player hears the game; headless, screenshot and autoplay runs stay silent.
        engine::DesktopAudio::Start(engine.Audio());
    } else {
        // Nobody hears a silent run nor reads its levels: the mixer only keeps time.
        std::string unused;
        engine.Audio().UseBackend(
            std::make_unique<engine::SilentBackend>(engine::SilentBackend::Levels::Unmetered),
            unused);
    }
    // Nobody sees a headless run that takes no screenshot: poses only there to be seen are left.
    engine.Animators().SetUndrawn(!windowed && !screenshot);
    if (setScreen) {
        engine.Ui().SetScreenSize(engine::Vec2(screenWidth, screenHeight));
    }
    // Component types and name checks have to be in the registry before LoadContent, which builds
    // nodes from authored data.
    engine::RegisterEngineComponents(engine.Registry());
    game::RegisterGameComponents(engine.Registry());
    AssetNameChecks::Install(engine, _assetsRoot);
    if (!LoadContent(options, engine)) {
        return EXIT_BAD_DATA;
    }
    // The session options are moved away here, so anything that needs them, such as the save file
    // above, must read them earlier.
    PlaySession session(engine, std::move(sessionOptions), _out, _err);
    if (std::string error; !session.Prepare(error)) {
        _err << "carfactory: " << error << "\n";
        return EXIT_BAD_DATA;
    }
    const Clock::time_point sceneReady = Clock::now();

    if (windowed) {
        engine::WindowRunLimits limits;
        limits.frames = options.frames;
        limits.seconds = options.seconds;
        _out << "carfactory: playing scene \"" << engine.GetScene().Name()
             << "\" (close the window or press Ctrl-C to stop)\n"
             << std::flush;
        const Clock::time_point started = Clock::now();
        // The driver owns the loop, so the session's work hangs on a node, marked to survive scene
        // loads so that it goes on when the game changes scene. The lambda refers to the local
        // session, which outlives the driver's run. A session without work needs no node.
        if (session.HasWork()) {
            engine::SceneNode& hook = engine.GetScene().CreateNode("FrameHook");
            engine.GetScene().MarkSurviveSceneLoads(hook);
            hook.AddComponent<FrameHook>([&session] {
                session.AfterFrame();
                if (session.Finished()) {
                    engine::HeadlessDriver::RequestStop();
                }
            });
        }
        session.Begin();
        const int64_t frames = engine::WindowDriver(engine, window, renderer).Run(limits);
        const double realSeconds = MillisecondsBetween(started, Clock::now()) / 1000.0;
        char summary[256];
        // The size limit cuts a line that a long scene name would make too big for the buffer, and
        // the test on realSeconds avoids a division by zero.
        std::snprintf(summary, sizeof summary,
                      "carfactory: drew %lld frames of scene \"%s\" in %.3f s (%.1f per second)\n",
                      static_cast<long long>(frames), engine.GetScene().Name().c_str(), realSeconds,
                      realSeconds > 0.0 ? static_cast<double>(frames) / realSeconds : 0.0);
        _out << summary;
        return EndSession(session);
    }

    engine::HeadlessLimits limits;
    limits.frames = options.frames;
    limits.seconds = options.seconds;
    limits.frameTime = options.frameTime;
    if (screenshot) {
        // The frame that shows time `at`; at least one frame, so that every object has started
        // and the UI has been laid out.
        const double at = options.screenshotAt.value_or(0.0);
        // At 60 frames per second a time of 2.0 s gives 120 frames, and a time of 0 is raised from
        // 0 to 1. The seconds limit is cleared because RunFrames would let it replace this count.
        limits.frames = std::max<int64_t>(1, std::llround(at / options.frameTime));
        limits.seconds.reset();
    } else if (!limits.frames && !limits.seconds && !options.autoplay) {
        _out << "carfactory: running scene \"" << engine.GetScene().Name()
             << "\" until interrupted (Ctrl-C)\n";
    }
    const auto started = Clock::now();
    // Progress lines are left out when tracing or autoplay print lines of their own.
    const int64_t frames = RunFrames(engine, limits, session, !options.trace && !options.autoplay);
    const Clock::time_point framesDone = Clock::now();
    const double realSeconds = MillisecondsBetween(started, framesDone) / 1000.0;

    if (screenshot) {
        // Nothing was drawn during the loop; the scene is rendered just once, in the state the
        // last frame left it in.
        renderer.Render(engine.GetScene(), width, height);
        std::vector<uint8_t> rgba;
        renderer.ReadPixels(width, height, rgba);
        const Clock::time_point drawn = Clock::now();
        const double drawnAfter = MillisecondsSinceStart();
        std::string error;
        if (!engine::WritePng(options.screenshotPath, width, height, rgba, error)) {
            _err << "carfactory: " << error << "\n";
            return EXIT_BAD_DATA;
        }
        char summary[512];
        std::snprintf(summary, sizeof summary,
                      "carfactory: wrote %s (%dx%d), frame %lld at %.2f s of game time of "
                      "scene \"%s\"\n",
                      options.screenshotPath.c_str(), width, height, static_cast<long long>(frames),
                      static_cast<double>(frames) * options.frameTime,
                      engine.GetScene().Name().c_str());
        _out << summary;
        std::snprintf(summary, sizeof summary,
                      "carfactory: frame drawn %.0f ms after start (window and GL context %.0f "
                      "ms, renderer %.0f ms, scene %.0f ms, frames %.0f ms, drawing %.0f ms)\n",
                      drawnAfter, MillisecondsBetween(windowStarted, windowOpen),
                      MillisecondsBetween(windowOpen, windowReady),
                      MillisecondsBetween(windowReady, sceneReady),
                      MillisecondsBetween(sceneReady, framesDone),
                      MillisecondsBetween(framesDone, drawn));
        _out << summary;
        return EndSession(session);
    }

    // Game time comes from the frames really run, not from the limit, so a run stopped early is
    // reported correctly. For example, 600 frames at 1/60 s are 10 s, and if they took 0.5 s the
    // line says 20 times real time.
    const double gameSeconds = static_cast<double>(frames) * limits.frameTime;
    char summary[320];
    std::snprintf(summary, sizeof summary,
                  "carfactory: ran %lld frames (%.2f s of game time) of scene \"%s\" in %.3f s "
                  "(%.0f times real time)\n",
                  static_cast<long long>(frames), gameSeconds, engine.GetScene().Name().c_str(),
                  realSeconds, realSeconds > 0.0 ? gameSeconds / realSeconds : 0.0);
    _out << summary;
    return EndSession(session);
}

// Turns the options into what the PlaySession needs, before a window opens or anything loads.
// Unusable save or output paths give EXIT_USAGE, a touch file that cannot be read or understood
// gives EXIT_BAD_DATA, and the first problem ends the check.
int GameApp::PrepareSession(const RunOptions& options, SessionOptions& session) {
    std::string error;
    // Tracing needs the save file's place even when no path was given; Resolve then receives an
    // empty path.
    if (!options.savePath.empty() || options.trace) {
        if (!SaveLocation::Resolve(options.savePath, session.saveFile, error)) {
            _err << "carfactory: " << error << "\n";
            return EXIT_USAGE;
        }
    }
    if (!options.recordPath.empty()) {
        if (!CheckOutputPath(options.recordPath, "the recording", error)) {
            _err << "carfactory: " << error << "\n";
            return EXIT_USAGE;
        }
        session.recordFile = options.recordPath;
    }
    if (!options.reportPath.empty()) {
        if (!CheckOutputPath(options.reportPath, "the report", error)) {
            _err << "carfactory: " << error << "\n";
            return EXIT_USAGE;
        }
        session.reportFile = options.reportPath;
    }
    if (!options.inputPath.empty()) {
        TouchScriptResult read = TouchScript::Read(options.inputPath);
        if (!read.Ok()) {
            _err << "carfactory: " << read.error << "\n";
            return EXIT_BAD_DATA;
        }
        session.touches = std::move(read.events);
        session.touchFile = options.inputPath;
    }
    session.trace = options.trace;
    if (options.autoplay) {
        AutoplayOptions autoplay;
        autoplay.levels = options.levels;
        // The player's seed is cut to 32 bits like the one for Random. Without a seed it is 0,
        // while the game's own chances stay unseeded.
        autoplay.seed = static_cast<uint32_t>(options.seed.value_or(0));
        autoplay.levelSeconds = options.autoplayLevelSeconds;
        autoplay.style = options.style;
        session.autoplay = autoplay;
    }
    return EXIT_OK;
}

// Runs fixed steps until a stop is requested, the limit is reached or the session is finished, and
// returns how many were run. All three are tested before a frame, so a limit of 0 runs none, and
// without a limit only the other two can end the loop.
int64_t GameApp::RunFrames(engine::Engine& engine, const engine::HeadlessLimits& limits,
                           PlaySession& session, bool progress) {
    // A time limit becomes a frame count so that float sums cannot add or drop a frame.
    std::optional<int64_t> frameLimit = limits.frames;
    // If both limits are set, the time replaces the frame count: 0.5 s at 1/60 s per frame becomes
    // 30 frames.
    if (limits.seconds) {
        frameLimit = std::llround(*limits.seconds / limits.frameTime);
    }
    // At least 1, because a frame time more than twice PROGRESS_SECONDS would round to 0 and the
    // remainder below would divide by zero.
    const auto progressFrames =
        std::max<int64_t>(1, std::llround(PROGRESS_SECONDS / limits.frameTime));
    session.Begin();
    int64_t frames = 0;
    while (!engine::HeadlessDriver::StopRequested() && (!frameLimit || frames < *frameLimit) &&
           !session.Finished()) {
        engine.Loop().RunFrame(limits.frameTime);
        ++frames;
        // The session looks at each frame before the loop tests Finished again, so a session that
        // finishes here gets no further frame.
        session.AfterFrame();
        if (progress && frames % progressFrames == 0) {
            _out << "carfactory: " << frames << " frames, "
                 << static_cast<double>(frames) * limits.frameTime << " s of game time\n"
                 << std::flush;
        }
    }
    return frames;
}

// Ends the session before asking whether it failed, so its closing work is also done after a
// failed autoplay. An error from End takes precedence over that failure in the exit status.
int GameApp::EndSession(PlaySession& session) {
    if (std::string error; !session.End(error)) {
        _err << "carfactory: " << error << "\n";
        return EXIT_BAD_DATA;
    }
    return session.Failed() ? EXIT_AUTOPLAY_FAILED : EXIT_OK;
}

}  // namespace app
