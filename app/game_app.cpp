#include "app/game_app.h"

#include <chrono>
#include <cstdio>
#include <ostream>

#include "engine/core/guid.h"
#include "engine/core/random.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_components.h"
#include "engine/runtime/headless_driver.h"
#include "game/core/game_components.h"

namespace app {

int GameApp::Run(const RunOptions& options) {
    if (options.seed) {
        // Every chance in the game comes from fresh identifiers; seeding them makes runs repeat.
        engine::Guid::SetDeterministicSeed(*options.seed);
        engine::Random::Shared().Seed(static_cast<uint32_t>(*options.seed));
    }
    if (!options.headless) {
        _out << "carfactory: this build has no window yet; running headless\n";
    }
    const std::filesystem::path scene = options.scenePath.empty()
                                            ? _assetsRoot / "scenes" / "game.json"
                                            : std::filesystem::path(options.scenePath);

    engine::Engine engine(_assetsRoot);
    engine::RegisterEngineComponents(engine.Registry());
    game::RegisterGameComponents(engine.Registry());
    const engine::LoadResult loaded = engine.LoadScene(scene);
    if (!loaded.ok) {
        _err << "carfactory: cannot load the scene: " << loaded.error << "\n";
        return EXIT_BAD_DATA;
    }

    engine::HeadlessLimits limits;
    limits.frames = options.frames;
    limits.seconds = options.seconds;
    limits.frameTime = options.frameTime;
    if (!limits.frames && !limits.seconds) {
        _out << "carfactory: running scene \"" << engine.GetScene().Name()
             << "\" until interrupted (Ctrl-C)\n";
    }
    const auto started = std::chrono::steady_clock::now();
    const int64_t frames = engine::HeadlessDriver(engine).Run(limits, [this, &limits](int64_t n) {
        _out << "carfactory: " << n << " frames, " << static_cast<double>(n) * limits.frameTime
             << " s of game time\n"
             << std::flush;
    });
    const double realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "carfactory: ran %lld frames (%.2f s of game time) of scene \"%s\" in %.3f s\n",
                  static_cast<long long>(frames), static_cast<double>(frames) * limits.frameTime,
                  engine.GetScene().Name().c_str(), realSeconds);
    _out << summary;
    return EXIT_OK;
}

}  // namespace app
