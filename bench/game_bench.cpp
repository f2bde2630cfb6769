// The costliest frames of a level: the drive of a full load (seven cars, a level-3 player and
// beyond) through traffic, past the crowd of 40 and on to the finish, in the authored game scene.
// Game and engine work only, nothing drawn.
//
// Set-up loads assets/scenes/game.json as the game does and lets the built-in player (the
// autoplayer of --autoplay, through the touch path) play levels 1 and 2 and bring level 3 to its
// drive. Each iteration is then one frame of the engine's frame loop during a drive; the time of
// that call alone is the iteration's time. Between frames, untimed, the autoplayer steers with
// swipes as it does in a headless run (the swipes reach the game through the engine's input
// inside the next frame). When a drive ends the autoplayer plays on, untimed, through the sale,
// the home screen, the factory and the loading to the next level's drive (levels 4, 5, ... also
// load seven cars and use the other route templates), so the frames measured cover every route.
//
// Reported: the median and the worst frame ("median us", "worst us"), the worst frame in
// processor time of the calling thread ("worst cpu us": the frame's own work, without the time
// the thread waited for a processor on a busy machine), heap allocations per measured frame
// ("allocs/frame", counted only inside the frame loop's calls) and how many drives the frames
// came from. Goals: worst frame under 1 ms; no allocation per frame.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/asset_name_checks.h"
#include "app/game_probe.h"
#include "app/play_session.h"
#include "app/save_location.h"
#include "bench/bench_stats.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/guid.h"
#include "engine/core/random.h"
#include "engine/input/screen.h"
#include "engine/renderer/renderer.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_components.h"
#include "game/core/game_components.h"
#include "game/core/game_manager.h"
#include "game/delivery/citizen.h"
#include "game/delivery/crowd_controller.h"
#include "game/delivery/delivery_truck.h"
#include "game/factory/cars_data.h"
#include "game/factory/factory_manager.h"
#include "game/factory/workstation.h"
#include "game/ui/fader.h"
#include "game/ui/tutorial_manager.h"
#include "tests/fixtures/allocation_counter.h"
#include "tests/fixtures/gl_context.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;
// The first level that loads the full seven cars.
constexpr int FIRST_FULL_LEVEL = 3;
// Frames of game time the set-up and each way to the next drive may take at most (the
// autoplayer finishes a level in about a minute of game time).
constexpr int MAX_FRAMES_TO_DRIVE = 60 * 600;

// A fresh folder for the player's save, removed with it.
class SaveFolder {
public:
    SaveFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "carfactory-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            _path = pattern;
        }
    }
    ~SaveFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    bool Ok() const { return !_path.empty(); }
    std::filesystem::path File() const { return _path / "preferences.json"; }

private:
    std::filesystem::path _path;
};

// How the frames are used: drawn (or timed as a player's frames, whose poses are drawn and
// whose sound is heard), or a headless run's, which nobody sees nor hears.
enum class Run { Drawn, Headless };

// The game scene played by the autoplayer, frame by frame.
class PlayedGame {
public:
    explicit PlayedGame(Run run = Run::Drawn) {
        engine::Guid::SetDeterministicSeed(7);
        engine::Random::Shared().Seed(7u);
        engine::Screen::SetSize(WIDTH, HEIGHT);
        app::SaveLocation::Use(_save.File());
        _engine = std::make_unique<engine::Engine>(CARFACTORY_ASSETS_DIR);
        if (run == Run::Headless) {
            // As `carfactory --headless` has it: nobody hears the mix nor sees the poses.
            std::string unused;
            _engine->Audio().UseBackend(
                std::make_unique<engine::SilentBackend>(engine::SilentBackend::Levels::Unmetered),
                unused);
            _engine->Animators().SetUndrawn(true);
        }
        _engine->Ui().SetScreenSize(engine::Vec2(WIDTH, HEIGHT));
        engine::RegisterEngineComponents(_engine->Registry());
        game::RegisterGameComponents(_engine->Registry());
        app::AssetNameChecks::Install(*_engine, CARFACTORY_ASSETS_DIR);
        const engine::LoadResult loaded = _engine->LoadScene(
            std::filesystem::path(CARFACTORY_ASSETS_DIR) / "scenes" / "game.json");
        if (!loaded.ok) {
            _error = "cannot load the game scene: " + loaded.error;
            return;
        }
        app::SessionOptions options;
        app::AutoplayOptions autoplay;
        // More levels than any run plays: the autoplayer never finishes on its own.
        autoplay.levels = 1000;
        autoplay.seed = 7;
        options.autoplay = autoplay;
        _session = std::make_unique<app::PlaySession>(*_engine, std::move(options), _log, _log);
        _probe = std::make_unique<app::GameProbe>(_engine->GetScene());
        _session->Begin();
    }
    ~PlayedGame() {
        _session.reset();
        _probe.reset();
        _engine.reset();
        game::GameManager::ResetInstance();
        game::FactoryManager::ResetInstance();
        game::TutorialManager::ResetInstance();
        game::Fader::ResetInstance();
        app::SaveLocation::Release();
        engine::Screen::Reset();
    }
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;

    const std::string& Error() const { return _error; }

    // One frame of the frame loop, and nothing else.
    void Frame() { _engine->Loop().RunFrame(FRAME); }
    // What the run does after each frame: the autoplayer's look at the game and its touches.
    void AfterFrame() {
        _session->AfterFrame();
        _probe->Refresh();
    }

    engine::Scene& GetScene() { return _engine->GetScene(); }
    const game::DeliveryTruck* Truck() const { return _probe->Truck(); }

    game::GameplayState State() const {
        return _probe->State().value_or(game::GameplayState::Home);
    }
    int LevelsDone() const { return _session->LevelsDone(); }

    // The truck of a full load is on its way and has not reached the finish yet (where its
    // buyers step out for the sale).
    bool Driving() const {
        const game::DeliveryTruck* truck = _probe->Truck();
        return _probe->State() == game::GameplayState::DeliveryCars && truck != nullptr &&
               truck->IsDriving() && _probe->Manager()->CurrentLevel() >= FIRST_FULL_LEVEL &&
               static_cast<int>(truck->TransportedCars().size()) ==
                   game::GameManager::MAX_CARS_AMOUNT &&
               truck->Node().GetComponentInChildren<game::Citizen>() == nullptr;
    }

    // Plays on until a full load's drive runs; false (with the error set) when none comes.
    bool PlayToDrive() {
        for (int i = 0; i < MAX_FRAMES_TO_DRIVE; ++i) {
            if (Driving()) {
                return true;
            }
            if (_session->Failed()) {
                _error = "the autoplayer gave up: " + _log.str();
                return false;
            }
            Frame();
            AfterFrame();
        }
        _error =
            "no drive of a full load within " + std::to_string(MAX_FRAMES_TO_DRIVE) + " frames";
        return false;
    }

private:
    SaveFolder _save;
    std::ostringstream _log;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<app::PlaySession> _session;
    std::unique_ptr<app::GameProbe> _probe;
    std::string _error;
};

void BM_GameFrame_DriveFullLoad(benchmark::State& state) {
    PlayedGame game;
    if (!game.Error().empty() || !game.PlayToDrive()) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    std::vector<double> frames;
    std::vector<double> cpuFrames;
    frames.reserve(1 << 20);
    cpuFrames.reserve(frames.capacity());
    uint64_t allocations = 0;
    int drives = 1;
    for (auto _ : state) {
        if (!game.Driving()) {
            ++drives;
            if (!game.PlayToDrive()) {
                state.SkipWithError(game.Error().c_str());
                return;
            }
        }
        const double cpuStarted = bench::ThreadCpuMilliseconds();
        const fixtures::AllocationCounter counter;
        const auto started = std::chrono::steady_clock::now();
        game.Frame();
        const auto ended = std::chrono::steady_clock::now();
        allocations += counter.Allocations();
        const double cpu = (bench::ThreadCpuMilliseconds() - cpuStarted) * 1e3;
        const double seconds = std::chrono::duration<double>(ended - started).count();
        state.SetIterationTime(seconds);
        if (frames.size() < frames.capacity()) {
            frames.push_back(seconds * 1e6);
            cpuFrames.push_back(cpu);
        }

        game.AfterFrame();
    }
    const double count = static_cast<double>(state.iterations());
    const double worst = frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end());
    state.counters["allocs/frame"] = count > 0 ? static_cast<double>(allocations) / count : 0.0;
    state.counters["median us"] = bench::Median(frames);
    state.counters["worst us"] = worst;
    state.counters["worst cpu us"] =
        cpuFrames.empty() ? 0.0 : *std::max_element(cpuFrames.begin(), cpuFrames.end());
    state.counters["drives"] = drives;
}
BENCHMARK(BM_GameFrame_DriveFullLoad)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A headless autoplay run as `carfactory --headless --autoplay` makes it: each iteration is one
// frame and what the run does after it (the autoplayer's look at the game and its touches), from
// level 1 on, levels after levels. Reported: game seconds per wall second ("x real time", goal at
// least 1000), and the wall milliseconds each gameplay state costs per second of game time in it
// ("ms/s home", ...), which show where a level's time goes.
void BM_HeadlessAutoplay(benchmark::State& state) {
    PlayedGame game(Run::Headless);
    if (!game.Error().empty()) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    constexpr size_t STATES = static_cast<size_t>(game::GameplayState::SellingCars) + 1;
    std::array<double, STATES> seconds{};
    std::array<int64_t, STATES> frames{};
    for (auto _ : state) {
        const auto index = static_cast<size_t>(game.State());
        const auto started = std::chrono::steady_clock::now();
        game.Frame();
        game.AfterFrame();
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(elapsed);
        if (index < STATES) {
            seconds[index] += elapsed;
            ++frames[index];
        }
    }
    double wall = 0.0;
    for (double s : seconds) {
        wall += s;
    }
    const double gameSeconds = static_cast<double>(state.iterations()) * FRAME;
    state.counters["x real time"] = wall > 0.0 ? gameSeconds / wall : 0.0;
    state.counters["levels"] = game.LevelsDone();
    const char* names[STATES] = {"home", "assembling", "loading", "drive", "selling"};
    for (size_t i = 0; i < STATES; ++i) {
        const double inState = static_cast<double>(frames[i]) * FRAME;
        state.counters[std::string("ms/s ") + names[i]] =
            inState > 0.0 ? seconds[i] * 1e3 / inState : 0.0;
    }
}
// About six levels of game time.
BENCHMARK(BM_HeadlessAutoplay)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(60 * 330);

}  // namespace

namespace {

// The busiest moment to draw: a full load's drive towards the crowd of 40, from the moment the
// crowd is within this distance of the truck (the fog's far end: nothing farther shows) until the
// truck passes it. The truck, its seven cars, the traffic, the road's scenery and the crowd are
// all in view then, with the truck's price label and the level and money panels.
constexpr float CROWD_IN_VIEW = 140.0f;

// The routes the levels take in turn.
constexpr int ROUTES = 6;

bool NearingTheCrowd(PlayedGame& game, const engine::SceneNode& crowd, int routeLevel) {
    const game::DeliveryTruck* truck = game.Truck();
    const game::GameManager* manager = game::GameManager::Instance();
    if (!game.Driving() || truck == nullptr || manager == nullptr ||
        (manager->CurrentLevel() - routeLevel) % ROUTES != 0) {
        return false;
    }
    const game::FactoryManager* factory = game::FactoryManager::Instance();
    if (factory != nullptr && factory->HasPassedCrowdCheckpoint()) {
        return false;
    }
    const engine::Vec3 apart = crowd.Position() - truck->Node().Position();
    return glm::length(engine::Vec3(apart.x, 0.0f, apart.z)) < CROWD_IN_VIEW;
}

// The game scene drawn at 1080 x 1920 offscreen (llvmpipe where there is no GPU) at its busiest
// moment (above), on the route of the level given as the argument: levels take the six routes in
// turn, so 3 is the country curves with the first full load and 6 the town, the richest scenery
// with the fastest traffic. Set-up plays the levels before it and brings it to the crowd; each
// iteration then runs one game frame (and the autoplayer after it), untimed, and draws it: the
// time of Renderer::Render followed by glFinish is the iteration's time. Between two crowds the
// game plays on without drawing, through the levels of the other routes, to the next level on
// the same route. Reported as the renderer benchmark does: "median ms", the CPU time of Render on
// the calling thread ("cpu ms"), the processor time of all threads per frame ("work ms", the
// rasteriser's included; it hardly changes with the machine's load), what was drawn, and
// allocations per drawn frame. Goal: median under 16.6 ms.
void BM_GameRender_NearingTheCrowd(benchmark::State& state) {
    const auto routeLevel = static_cast<int>(state.range(0));
    std::string why;
    if (fixtures::GlContext::Get(&why, WIDTH, HEIGHT) == nullptr) {
        state.SkipWithError(("no GL context: " + why).c_str());
        return;
    }
    PlayedGame game;
    engine::Renderer renderer;
    std::string error;
    if (!game.Error().empty() || !renderer.Initialize(CARFACTORY_ASSETS_DIR, error)) {
        state.SkipWithError(!game.Error().empty() ? game.Error().c_str() : error.c_str());
        return;
    }
    const auto* crowd = game.GetScene().FindFirst<game::CrowdController>();
    if (crowd == nullptr) {
        state.SkipWithError("the game scene has no crowd");
        return;
    }
    const auto playToTheCrowd = [&]() {
        for (int i = 0;
             i < ROUTES * MAX_FRAMES_TO_DRIVE && !NearingTheCrowd(game, crowd->Node(), routeLevel);
             ++i) {
            if (!game.Driving() && !game.PlayToDrive()) {
                return false;
            }
            game.Frame();
            game.AfterFrame();
        }
        return NearingTheCrowd(game, crowd->Node(), routeLevel);
    };
    if (!playToTheCrowd()) {
        state.SkipWithError(("the truck never neared the crowd: " + game.Error()).c_str());
        return;
    }
    // Every mesh of the view is uploaded and every buffer has grown during these frames.
    for (int i = 0; i < 5; ++i) {
        renderer.Render(game.GetScene(), WIDTH, HEIGHT);
    }
    glFinish();

    bench::DrawnFrames drawn;
    uint64_t allocations = 0;
    double work = 0.0;
    double meshes = 0.0;
    double drawCalls = 0.0;
    double triangles = 0.0;
    int crowds = 1;
    for (auto _ : state) {
        game.Frame();
        game.AfterFrame();
        if (!NearingTheCrowd(game, crowd->Node(), routeLevel)) {
            ++crowds;
            if (!playToTheCrowd()) {
                state.SkipWithError("the truck never neared the crowd again");
                return;
            }
            // Another level's route: its meshes are uploaded before the frames are measured.
            for (int i = 0; i < 5; ++i) {
                renderer.Render(game.GetScene(), WIDTH, HEIGHT);
            }
            glFinish();
        }
        const fixtures::AllocationCounter counter;
        const double workBefore = bench::ProcessCpuMilliseconds();
        const auto started = std::chrono::steady_clock::now();
        renderer.Render(game.GetScene(), WIDTH, HEIGHT);
        glFinish();
        const auto ended = std::chrono::steady_clock::now();
        work += bench::ProcessCpuMilliseconds() - workBefore;
        allocations += counter.Allocations();
        const double seconds = std::chrono::duration<double>(ended - started).count();
        state.SetIterationTime(seconds);
        drawn.Add(seconds * 1e3, renderer.Stats().cpuMilliseconds);
        meshes += renderer.Stats().meshes;
        drawCalls += renderer.Stats().drawCalls;
        triangles += static_cast<double>(renderer.Stats().triangles);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["median ms"] = drawn.MedianTotal();
    state.counters["cpu ms"] = drawn.MedianCpu();
    state.counters["work ms"] = frames > 0 ? work / frames : 0.0;
    state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["meshes"] = frames > 0 ? meshes / frames : 0.0;
    state.counters["draw calls"] = frames > 0 ? drawCalls / frames : 0.0;
    state.counters["triangles"] = frames > 0 ? triangles / frames : 0.0;
    state.counters["crowds"] = crowds;
}
BENCHMARK(BM_GameRender_NearingTheCrowd)
    ->ArgName("level")
    ->DenseRange(3, 6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
