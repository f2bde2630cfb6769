// carfactory in the browser: the page's program. It keeps the player's preferences in the
// browser's storage, loads the game's scene from the packed data (mounted at /assets) and hands
// the frames to the page (engine/web). It also answers the page's script, through functions the
// script calls by name:
//   carfactory_status()             a JSON text: frames drawn, the game's state, level and money,
//                                   and what the touch relay is doing
//   carfactory_autoplay(levels, s)  the built-in player plays `levels` levels with seed `s`
//   carfactory_play_touches(text)   plays the touches of a touch file's text
//   carfactory_frame_log()          with --measure: a JSON list of the frames drawn so far, each
//                                   [gameplay state, draw calls, milliseconds in all, in the
//                                   game's frames, in recording the drawing, since the previous
//                                   drawn frame, triangles, level] (then emptied)
// Both autoplay and play_touches touch the canvas through the page's own touch handlers
// (touch_relay.h). Arguments (the page passes them from its query): --seed N makes the game's
// chances repeat, --frames-per-draw N plays N frames of the game per frame drawn, --measure makes
// each frame wait for the GL so that its time is its whole cost.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/touch_script.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal/openal_backend.h"
#include "engine/core/guid.h"
#include "engine/core/random.h"
#include "engine/input/screen.h"
#include "engine/renderer/renderer.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_components.h"
#include "engine/web/browser/browser_storage.h"
#include "engine/web/browser/web_audio.h"
#include "engine/web/browser/web_page.h"
#include "game/core/game_components.h"
#include "game/core/game_manager.h"
#include "game/core/money.h"
#include "game/core/player_preferences.h"
#include "web/touch_relay.h"

namespace {

// The packed data's folder in the program's file system.
constexpr const char* ASSETS = "/assets";
// The localStorage key that holds the player's preferences.
constexpr const char* STORAGE_KEY = "carfactory";
// Meshes smaller than this on screen (bounding-sphere radius, pixels) are not drawn.
constexpr float MIN_PIXEL_RADIUS = 1.0f;

// Lives from main until the page is closed: the browser keeps calling back into it.
struct Game {
    engine::WebPage page;
    engine::Renderer renderer;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<web::TouchRelay> relay;
    std::string status;
    bool measuring = false;
    std::string frameLog;
};

Game* g_game = nullptr;

// Tells the page's script that the game failed to start, with the reason.
void Fail(const std::string& message) {
    std::cerr << "carfactory: " << message << std::endl;
    EM_ASM(
        {
            if (Module.onGameError)
                Module.onGameError(UTF8ToString($0));
        },
        message.c_str());
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* carfactory_status() {
    if (g_game == nullptr || !g_game->engine) {
        return "{\"frames\":0}";
    }
    std::ostringstream text;
    text << std::boolalpha;
    text << "{\"frames\":" << g_game->page.Frames() << ",\"width\":" << g_game->page.Width()
         << ",\"height\":" << g_game->page.Height();
    if (game::GameManager* manager = g_game->relay->Probe().Manager(); manager != nullptr) {
        text << ",\"state\":" << static_cast<int>(manager->GameplayState())
             << ",\"level\":" << manager->CurrentLevel();
        if (const game::Money* money = manager->Money(); money != nullptr) {
            text << ",\"money\":" << money->CurrencyAmount();
        }
    }
    text << ",\"frameMs\":" << g_game->page.FrameMilliseconds()
         << ",\"drawCalls\":" << g_game->renderer.Stats().drawCalls
         << ",\"triangles\":" << g_game->renderer.Stats().triangles;
    const engine::AudioSystem& audio = g_game->engine->Audio();
    const engine::OpenAlBackend* device = engine::WebAudio::Device(audio);
    text << ",\"sound\":{\"backend\":\"" << audio.Backend().Name()
         << "\",\"running\":" << (device != nullptr && engine::WebAudio::IsRunning())
         << ",\"paused\":" << (device != nullptr && device->IsSourcePaused())
         << ",\"fed\":" << (device != nullptr ? device->BuffersFed() : 0)
         << ",\"underruns\":" << (device != nullptr ? device->Underruns() : 0) << "}";
    text << ",\"relay\":\"" << g_game->relay->Progress()
         << "\",\"levelsDone\":" << g_game->relay->LevelsDone()
         << ",\"touches\":" << g_game->relay->Dispatched() << "}";
    g_game->status = text.str();
    return g_game->status.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* carfactory_frame_log() {
    if (g_game == nullptr) {
        return "[]";
    }
    g_game->status = "[" + g_game->frameLog + "]";
    g_game->frameLog.clear();
    return g_game->status.c_str();
}

EMSCRIPTEN_KEEPALIVE void carfactory_autoplay(int levels, int seed) {
    if (g_game != nullptr && g_game->relay) {
        app::AutoplayOptions options;
        options.levels = levels;
        options.seed = static_cast<uint32_t>(seed);
        g_game->relay->Autoplay(options);
    }
}

// True when the text was a touch file; its problem is printed otherwise.
EMSCRIPTEN_KEEPALIVE int carfactory_play_touches(const char* text) {
    if (g_game == nullptr || !g_game->relay) {
        return 0;
    }
    app::TouchScriptResult read = app::TouchScript::Parse(text, "touches.json");
    if (!read.Ok()) {
        std::cerr << "carfactory: " << read.error << std::endl;
        return 0;
    }
    g_game->relay->Play(std::move(read.events));
    return 1;
}

}  // extern "C"

int main(int argc, char** argv) {
    // Milliseconds since the page's navigation began, for the startup line.
    const double started = emscripten_performance_now();
    g_game = new Game();
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (option == "--seed") {
            // Every chance in the game comes from fresh identifiers; seeding them makes runs
            // repeat.
            const long long seed = std::atoll(value);
            engine::Guid::SetDeterministicSeed(static_cast<uint64_t>(seed));
            engine::Random::Shared().Seed(static_cast<uint32_t>(seed));
            ++i;
        } else if (option == "--frames-per-draw") {
            g_game->page.SetFramesPerDraw(std::atoi(value));
            ++i;
        } else if (option == "--measure") {
            g_game->measuring = true;
            g_game->page.SetMeasuring(true);
        }
    }
    std::string error;
    if (!g_game->page.Open(error)) {
        Fail(error);
        return 1;
    }
    if (!g_game->renderer.Initialize(ASSETS, error)) {
        Fail("cannot draw: " + error);
        return 1;
    }
    // Far details under about a pixel are left out (the renderer draws small round ones with
    // fewer sides anyway): a crowd's heads, eyes and hands seen from the road are hundreds of
    // thousands of triangles that a software rasteriser would spend a frame on.
    g_game->renderer.Settings().minPixelRadius = MIN_PIXEL_RADIUS;
    const double drawing = emscripten_performance_now();
    engine::Screen::SetSize(g_game->page.Width(), g_game->page.Height());
    game::PlayerPreferences::UseStorage(std::make_unique<engine::BrowserStorage>(STORAGE_KEY));

    g_game->engine = std::make_unique<engine::Engine>(ASSETS);
    engine::Engine& engine = *g_game->engine;
    engine.Ui().SetScreenSize(engine::Vec2(g_game->page.Width(), g_game->page.Height()));
    engine::RegisterEngineComponents(engine.Registry());
    game::RegisterGameComponents(engine.Registry());
    // No app::AssetNameChecks here: they load every mesh the scene names while it loads (all the
    // levels'), which would hold the first frame back by most of a second; the desktop runs of
    // every scene and template check the names, and here a level's meshes load when it starts.
    const engine::LoadResult loaded = engine.LoadScene(std::string(ASSETS) + "/scenes/game.json");
    if (!loaded.ok) {
        Fail("cannot load the scene: " + loaded.error);
        return 1;
    }
    const double sceneReady = emscripten_performance_now();
    std::printf(
        "carfactory: program started at %.0f ms; WebGL and renderer %.0f ms, scene %.0f ms\n",
        started, drawing - started, sceneReady - drawing);
    g_game->relay = std::make_unique<web::TouchRelay>(engine, std::cout, std::cerr);
    g_game->page.Run(engine, g_game->renderer, [] {
        static long long drawn = 0;
        g_game->relay->AfterFrame();
        if (g_game->page.Frames() == drawn) {
            return;
        }
        drawn = g_game->page.Frames();
        if (g_game->measuring) {
            const game::GameManager* manager = g_game->relay->Probe().Manager();
            char entry[176];
            std::snprintf(entry, sizeof entry, "%s[%d,%d,%.3f,%.3f,%.3f,%.3f,%lld,%d]",
                          g_game->frameLog.empty() ? "" : ",",
                          manager ? static_cast<int>(manager->GameplayState()) : -1,
                          g_game->renderer.Stats().drawCalls, g_game->page.FrameMilliseconds(),
                          g_game->page.GameMilliseconds(), g_game->renderer.Stats().cpuMilliseconds,
                          g_game->page.IntervalMilliseconds(),
                          static_cast<long long>(g_game->renderer.Stats().triangles),
                          manager ? manager->CurrentLevel() : -1);
            g_game->frameLog += entry;
        }
        if (drawn == 1) {
            EM_ASM({
                if (Module.onFirstFrame)
                    Module.onFirstFrame();
            });
        }
    });
    return 0;
}
