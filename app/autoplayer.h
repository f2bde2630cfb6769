// --autoplay: a built-in player that completes levels through the touch path, as a player would:
//
//   home screen   buys workstation upgrades as its style says (upgrade_chooser.h: none, the
//                 cheapest it can afford, or the most valuable once it can afford it; taps the
//                 station, then the upgrade button), taps stations in turn while the tutorial
//                 wants a selection before Play, then taps Play
//   assembly      taps a part button at each station (assembly_tapper.h)
//   loading       waits; then taps the start-delivery button when it is shown
//   drive         steers with swipes round the traffic and through checkpoints, or into the
//                 traffic when it drives carelessly (truck_steering.h)
//   result panel  taps Continue on success, Restart on failure (the same load is driven again)
//
// Every touch is a tap or a swipe at a screen point, played by the TouchPlayer, so a recording of
// an autoplay run replays it. Each completed level prints one line (level_report.h) once its
// income has reached the money, and with a report stream one CSV row (level_report.h) after the
// header. A level that does not finish within `levelSeconds` of game time
// ends the run with a message naming the level and the state it was stuck in; so does a scene
// without a game manager.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/assembly_tapper.h"
#include "app/level_report.h"
#include "app/part_chooser.h"
#include "app/play_style.h"
#include "app/truck_steering.h"
#include "engine/core/object.h"
#include "engine/math/types.h"

namespace engine {
class Button;
class Scene;
}  // namespace engine

namespace game {
class Workstation;
}

namespace app {

class GameProbe;
class TouchPlayer;

struct AutoplayOptions {
    int levels = 1;
    uint32_t seed = 0;
    double levelSeconds = 300.0;
    PlayStyle style;
};

class Autoplayer {
public:
    // Seconds between two taps, for the game to answer the first.
    static constexpr double TAP_PAUSE = 0.4;
    // Seconds the income may take to reach the money after Continue.
    static constexpr double INCOME_WAIT = 4.0;
    // Failed attempts at upgrading a station before this home visit gives up on it.
    static constexpr int UPGRADE_ATTEMPTS = 3;

    // `report`, when given, gets the CSV table of the levels, a row as each is completed.
    Autoplayer(AutoplayOptions options, std::ostream& out, std::ostream& err,
               std::ostream* report = nullptr);

    // After each frame: what to do next.
    void Tick(const engine::Scene& scene, const GameProbe& probe, TouchPlayer& player, double clock,
              engine::Vec2 screenSize);

    bool Done() const { return _levelsDone >= _options.levels; }
    bool Failed() const { return _failed; }
    bool Finished() const { return Done() || Failed(); }
    int LevelsDone() const { return _levelsDone; }

private:
    struct Attempt {
        engine::Ref<game::Workstation> station;
        int count = 0;
    };

    bool CheckLimits(const GameProbe& probe, double clock);
    void Fail(const std::string& message);
    void FollowLevel(const GameProbe& probe, double clock);
    void Act(const engine::Scene& scene, const GameProbe& probe, TouchPlayer& player, double clock,
             engine::Vec2 screenSize);
    bool OnPanel(const GameProbe& probe, TouchPlayer& player, double clock,
                 engine::Vec2 screenSize);
    void OnHome(const GameProbe& probe, TouchPlayer& player, double clock, engine::Vec2 screenSize);
    bool Upgrade(const GameProbe& probe, TouchPlayer& player, double clock,
                 engine::Vec2 screenSize);
    void SelectNextStation(const GameProbe& probe, TouchPlayer& player, double clock,
                           engine::Vec2 screenSize);
    void FinishLevel(const GameProbe& probe, double clock);
    void StartLevel(const GameProbe& probe, double clock);
    // The station to upgrade now, by the style, or null.
    game::Workstation* ToUpgrade(const GameProbe& probe) const;
    void FollowDrive(const GameProbe& probe);
    void NoteStationLevels(const GameProbe& probe);
    int& Attempts(game::Workstation& station);

    void TapButton(const engine::Button* button, TouchPlayer& player, double clock,
                   engine::Vec2 screenSize);
    void TapStation(const game::Workstation& station, TouchPlayer& player, double clock,
                    engine::Vec2 screenSize);
    void Tap(std::optional<engine::Vec2> point, TouchPlayer& player, double clock,
             engine::Vec2 screenSize);

    AutoplayOptions _options;
    std::ostream& _out;
    std::ostream& _err;
    std::ostream* _csv;
    PartChooser _chooser;
    AssemblyTapper _assembly;
    TruckSteering _steering;

    bool _failed = false;
    int _levelsDone = 0;
    bool _started = false;
    double _levelStarted = 0.0;
    double _nextTapAt = 0.0;
    LevelReport _report;
    bool _producing = false;
    bool _continued = false;
    double _continuedAt = 0.0;
    int64_t _moneyAtPanel = 0;
    std::optional<int> _panelSeen;
    engine::Ref<game::Workstation> _upgrading;
    int _levelBeforeUpgrade = 0;
    int64_t _upgradingCost = 0;
    // The truck's damage last seen while it drove: a rise is a hit, a fall a checkpoint.
    float _damageSeen = 0.0f;
    std::vector<Attempt> _attempts;
    size_t _nextStation = 0;
};

}  // namespace app
