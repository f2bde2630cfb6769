/*
 * Plays the game from outside: each frame it reads the game through GameProbe and answers with at
 * most one tap or swipe handed to the TouchPlayer. Tick first checks the limits, then FollowLevel
 * updates the level's report from what the game shows, and Act chooses a touch only when the
 * player is idle and the pause since the last tap is over. Nothing waits in a loop; progress
 * between frames lives in members such as _producing, _continued and _upgrading, which StartLevel
 * clears. A level ends in FinishLevel, which writes the report before starting the next one.
 */
#include "app/autoplayer.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "app/game_probe.h"
#include "app/reference_screen.h"
#include "app/screen_locator.h"
#include "app/text_format.h"
#include "app/touch_player.h"
#include "app/upgrade_chooser.h"
#include "engine/collision/collider.h"
#include "engine/data/field_traits.h"
#include "engine/ui/button.h"
#include "game/core/game_manager.h"
#include "game/delivery/delivery_route.h"
#include "game/delivery/delivery_truck.h"
#include "game/factory/car_part_button.h"
#include "game/factory/factory_manager.h"
#include "game/factory/workstation.h"
#include "game/ui/home_screen.h"

namespace app {
namespace {

using game::GameplayState;

std::string StateName(std::optional<GameplayState> state) {
    if (!state) {
        return "unknown";
    }
    const auto& names = engine::EnumNames<GameplayState>::NAMES;
    const auto index = static_cast<size_t>(*state);
    return index < names.size() ? std::string(names[index]) : std::to_string(index);
}

int64_t MoneyOf(const GameProbe& probe) {
    game::GameManager* manager = probe.Manager();
    const game::Money* money = manager != nullptr ? manager->Money() : nullptr;
    return money != nullptr ? money->CurrencyAmount() : 0;
}

// The first node at or below `node` with a collider that is not part of a part button: where a
// tap selects the station rather than one of its buttons.
const engine::SceneNode* StationAim(const engine::SceneNode& node) {
    // The whole subtree under a part button is passed over, so a collider inside a button cannot
    // be chosen. Otherwise the search is depth first, and a node's own collider wins over its
    // children's.
    if (node.GetComponent<game::CarPartButton>() != nullptr) {
        return nullptr;
    }
    if (node.GetComponent<engine::Collider>() != nullptr) {
        return &node;
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        if (const engine::SceneNode* found = StationAim(node.Child(i))) {
            return found;
        }
    }
    return nullptr;
}

// The body, wheels and engine stations report in slots 0, 1 and 2.
size_t Slot(const game::Workstation& station) {
    return static_cast<size_t>(std::clamp(static_cast<int>(station.WorkstationType()) - 1, 0, 2));
}

std::string LowerName(game::AssemblyLineStage stage) {
    std::string name(game::AssemblyLineStageName(stage));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

}  // namespace

Autoplayer::Autoplayer(AutoplayOptions options, std::ostream& out, std::ostream& err,
                       std::ostream* report)
    : _options(options),
      _out(out),
      _err(err),
      _csv(report),
      _chooser(options.seed),
      _assembly(_chooser),
      // Its own draws, apart from the part chooser's.
      _steering(options.style.driving, options.seed ^ 0x5eedu) {
    if (_csv != nullptr) {
        *_csv << LevelReport::CsvHeader() << "\n" << std::flush;
    }
}

void Autoplayer::Tick(const engine::Scene& scene, const GameProbe& probe, TouchPlayer& player,
                      double clock, engine::Vec2 screenSize) {
    if (Finished() || !CheckLimits(probe, clock)) {
        return;
    }
    // Runs even while a finger is busy, so changes of damage or panel are looked at on every
    // frame. It may also complete the run, hence the second Finished test below.
    FollowLevel(probe, clock);
    if (!Finished() && player.IsIdle() && clock >= _nextTapAt) {
        Act(scene, probe, player, clock, screenSize);
    }
}

bool Autoplayer::CheckLimits(const GameProbe& probe, double clock) {
    if (probe.Manager() == nullptr) {
        Fail("autoplay: the scene has no GameManager, so there is no game to play");
        return false;
    }
    if (!_started) {
        StartLevel(probe, clock);
    }
    if (clock - _levelStarted > _options.levelSeconds) {
        Fail("autoplay: level " + std::to_string(_report.level) + " did not finish within " +
             TextFormat::Decimal(_options.levelSeconds, 3) + " s of game time (state " +
             StateName(probe.State()) + ")");
        return false;
    }
    return true;
}

void Autoplayer::Fail(const std::string& message) {
    _failed = true;
    _err << message << "\n" << std::flush;
}

void Autoplayer::StartLevel(const GameProbe& probe, double clock) {
    _started = true;
    _levelStarted = clock;
    // A fresh report drops the last level's numbers, so FinishLevel must have printed them by now.
    // The part chooser's learning and _nextStation are left alone and carry over between levels.
    _report = LevelReport{};
    _report.level = probe.Manager()->CurrentLevel();
    _report.moneyBefore = MoneyOf(probe);
    _producing = false;
    _damageSeen = 0.0f;
    _continued = false;
    _panelSeen.reset();
    _attempts.clear();
    _upgrading.Reset();
}

void Autoplayer::FollowLevel(const GameProbe& probe, double clock) {
    const std::optional<GameplayState> state = probe.State();
    // Leaving the home screen marks the start of production, once per level. Station levels are
    // noted here, after the purchases of the home visit, so the report holds the levels the cars
    // are built with.
    if (state != GameplayState::Home && !_producing) {
        _producing = true;
        _assembly.Reset();
        _steering.Reset();
        NoteStationLevels(probe);
    }
    const game::FactoryManager* factory = probe.Factory();
    if (factory != nullptr &&
        (state == GameplayState::LoadingCars || state == GameplayState::DeliveryCars)) {
        _report.carPrice = factory->CurrentCarPrice();
    }
    const game::DeliveryTruck* truck = probe.Truck();
    if (truck != nullptr && state == GameplayState::DeliveryCars) {
        _report.cars = static_cast<int>(truck->TransportedCars().size());
        _report.damage = truck->Damage();
        FollowDrive(probe);
    }
    const PanelShown shown = probe.Shown();
    // The money is taken only on the first frame the success panel shows. Act runs after this in
    // the same Tick, so the reading is from before Continue is tapped.
    if (shown == PanelShown::Success && _panelSeen != static_cast<int>(shown)) {
        _moneyAtPanel = MoneyOf(probe);
    }
    _panelSeen = static_cast<int>(shown);
    if (_continued && state == GameplayState::Home &&
        probe.Manager()->CurrentLevel() != _report.level) {
        const int64_t income = probe.SaleIncome().value_or(0);
        // With 500 at the panel and an income of 200, the level ends once the money reaches 700,
        // or INCOME_WAIT seconds after Continue if it does not.
        if (MoneyOf(probe) >= _moneyAtPanel + income || clock - _continuedAt > INCOME_WAIT) {
            FinishLevel(probe, clock);
        }
    }
}

void Autoplayer::FollowDrive(const GameProbe& probe) {
    const game::DeliveryTruck& truck = *probe.Truck();
    if (const game::DeliveryRoute* route = truck.CurrentRoute().Get()) {
        _report.gates = static_cast<int>(route->Checkpoints().size());
    }
    // Damage is compared only while the truck drives with no panel shown; at other times
    // _damageSeen keeps its last value.
    if (!truck.IsDriving() || probe.Shown() != PanelShown::None) {
        return;
    }
    // A change must exceed this tolerance to count, so float noise is no event. Going from 0 to
    // 0.2 adds a hit, from 0.2 down to 0.1 a checkpoint; several hits within one frame count as
    // one.
    constexpr float CHANGE = 1e-4f;
    const float damage = truck.Damage();
    if (damage > _damageSeen + CHANGE) {
        ++_report.hits;
    } else if (damage < _damageSeen - CHANGE) {
        ++_report.checkpoints;
    }
    _damageSeen = damage;
}

void Autoplayer::NoteStationLevels(const GameProbe& probe) {
    if (const game::FactoryManager* factory = probe.Factory()) {
        for (const auto& station : factory->Workstations()) {
            if (!station) {
                continue;
            }
            const int level = station->CurrentLevel();
            _report.stationLevels[Slot(*station)] = level;
            // Each level's upgrade costs the level times the station's base price.
            const int64_t base = level > 0 ? station->GetUpgradeCost() / level : 0;
            for (int next = level; next < game::Workstation::MAX_WORKSTATION_LEVEL; ++next) {
                _report.upgradesLeft += base * next;
            }
        }
    }
}

void Autoplayer::FinishLevel(const GameProbe& probe, double clock) {
    // Chosen still holds this production's parts, because the tapper is reset only when the next
    // production starts.
    _report.parts = _assembly.Chosen();
    _report.income = probe.SaleIncome().value_or(0);
    _report.money = MoneyOf(probe);
    _report.seconds = clock - _levelStarted;
    _report.gameTime = clock;
    _out << _report.Line() << "\n";
    if (_csv != nullptr) {
        *_csv << _report.CsvRow(_options.style, _options.seed) << "\n" << std::flush;
    }
    ++_levelsDone;
    if (Done()) {
        _out << "autoplay: " << _levelsDone << (_levelsDone == 1 ? " level" : " levels")
             << " completed in " << TextFormat::Seconds(clock) << " s of game time\n";
    } else {
        StartLevel(probe, clock);
    }
    _out << std::flush;
}

void Autoplayer::Act(const engine::Scene& scene, const GameProbe& probe, TouchPlayer& player,
                     double clock, engine::Vec2 screenSize) {
    // A shown panel takes over whatever the state is: while it is up, no touch goes to the state
    // beneath.
    if (OnPanel(probe, player, clock, screenSize)) {
        return;
    }
    switch (probe.State().value_or(GameplayState::Home)) {
        case GameplayState::Home:
            // After Continue the home screen is left alone until FinishLevel has run, since buying
            // an upgrade would lower the money that FollowLevel is waiting to see rise.
            if (!_continued) {
                OnHome(probe, player, clock, screenSize);
            }
            break;
        case GameplayState::Assembling:
            Tap(_assembly.Next(probe, clock, screenSize), player, clock, screenSize);
            break;
        case GameplayState::DeliveryCars:
            if (GameProbe::IsPressable(probe.StartDeliveryButton())) {
                TapButton(probe.StartDeliveryButton(), player, clock, screenSize);
            } else if (game::DeliveryTruck* truck = probe.Truck(); truck && truck->IsDriving()) {
                // A swipe goes to the player directly, not through Tap, so it sets no TAP_PAUSE
                // and steering can answer again as soon as the player is idle.
                if (std::optional<TouchEvent> swipe = _steering.Next(scene, *truck, clock)) {
                    player.Add(std::move(*swipe));
                }
            }
            break;
        case GameplayState::LoadingCars:
        case GameplayState::SellingCars:
            break;
    }
}

bool Autoplayer::OnPanel(const GameProbe& probe, TouchPlayer& player, double clock,
                         engine::Vec2 screenSize) {
    switch (probe.Shown()) {
        case PanelShown::Success:
            // _continued allows one Continue tap per level, and _continuedAt starts the income
            // wait.
            if (!_continued && GameProbe::IsPressable(probe.ContinueButton())) {
                TapButton(probe.ContinueButton(), player, clock, screenSize);
                _continued = true;
                _continuedAt = clock;
            }
            return true;
        case PanelShown::Fail:
            if (GameProbe::IsPressable(probe.RestartButton())) {
                TapButton(probe.RestartButton(), player, clock, screenSize);
                ++_report.restarts;
                // The truck starts again from the route's start, undamaged.
                _steering.Retry();
                // Without this the drop from the wrecked truck's damage to 0 would be counted as a
                // checkpoint.
                _damageSeen = 0.0f;
            }
            return true;
        case PanelShown::None:
            break;
    }
    return false;
}

void Autoplayer::OnHome(const GameProbe& probe, TouchPlayer& player, double clock,
                        engine::Vec2 screenSize) {
    // Play is reached only when Upgrade has nothing left to do, so the buying happens before the
    // level starts.
    if (Upgrade(probe, player, clock, screenSize)) {
        return;
    }
    const game::GameManager& manager = *probe.Manager();
    if (!manager.CanStartGame() && manager.CanUpgardeWorkstations()) {
        // The tutorial wants a station selected (and another one) before Play.
        SelectNextStation(probe, player, clock, screenSize);
        return;
    }
    if (GameProbe::IsPressable(probe.PlayButton())) {
        TapButton(probe.PlayButton(), player, clock, screenSize);
    }
}

bool Autoplayer::Upgrade(const GameProbe& probe, TouchPlayer& player, double clock,
                         engine::Vec2 screenSize) {
    // A tap on the upgrade button proves nothing by itself, so the purchase is booked on a later
    // call, once the station's level has risen. The cost is the one noted before the tap, as
    // GetUpgradeCost may by then give the next level's.
    if (_upgrading && _upgrading->CurrentLevel() > _levelBeforeUpgrade) {
        ++_report.upgrades;
        _report.upgradeCost += _upgradingCost;
        _report.upgraded += (_report.upgraded.empty() ? "" : ";") +
                            LowerName(_upgrading->WorkstationType()) + ":" +
                            std::to_string(_upgrading->CurrentLevel());
        _upgrading.Reset();
    }
    if (!probe.Manager()->CanUpgardeWorkstations()) {
        return false;
    }
    game::Workstation* station = ToUpgrade(probe);
    if (station == nullptr) {
        return false;
    }
    // Every go counts, whether it selects the station, taps upgrade or waits for the button.
    // ToUpgrade drops a station after 2 * UPGRADE_ATTEMPTS = 6 goes in a level; the factor 2
    // allows for one tap to select and one to upgrade.
    ++Attempts(*station);
    const game::HomeScreen* home = probe.Home();
    if (home == nullptr || home->SelectedWorkstation().Get() != station) {
        TapStation(*station, player, clock, screenSize);
    } else if (GameProbe::IsPressable(probe.UpgradeButton())) {
        _upgrading = station;
        _levelBeforeUpgrade = station->CurrentLevel();
        _upgradingCost = station->GetUpgradeCost();
        TapButton(probe.UpgradeButton(), player, clock, screenSize);
    } else {
        _nextTapAt = clock + TAP_PAUSE;
    }
    return true;
}

game::Workstation* Autoplayer::ToUpgrade(const GameProbe& probe) const {
    const game::FactoryManager* factory = probe.Factory();
    if (factory == nullptr) {
        return nullptr;
    }
    // Both lists grow together, so the index the chooser returns for offers also finds the
    // station. Stations that cannot be upgraded stay in, marked unavailable.
    std::vector<game::Workstation*> stations;
    std::vector<StationOffer> offers;
    for (const auto& ref : factory->Workstations()) {
        game::Workstation* station = ref.Get();
        if (station == nullptr) {
            continue;
        }
        const auto tried =
            std::find_if(_attempts.begin(), _attempts.end(),
                         [station](const auto& a) { return a.station.Get() == station; });
        const bool givenUp = tried != _attempts.end() && tried->count >= 2 * UPGRADE_ATTEMPTS;
        StationOffer offer;
        offer.cost = station->GetUpgradeCost();
        offer.multiplier = station->GetCarPriceMultiplier();
        // The multiplier grows by the same step at every level.
        const int level = station->CurrentLevel();
        // At level 2 with a multiplier of 1.4 the step is (1.4 - 1) / 2 = 0.2, so the next
        // multiplier is 1.6. Level 0 keeps the current one, as no step can be derived from it.
        offer.nextMultiplier =
            level > 0 ? offer.multiplier + (offer.multiplier - 1.0f) / static_cast<float>(level)
                      : offer.multiplier;
        offer.available = !station->IsMaxLevel() && !givenUp;
        stations.push_back(station);
        offers.push_back(offer);
    }
    const game::Money* money = probe.Manager()->Money();
    const std::optional<size_t> chosen = UpgradeChooser::Choose(
        _options.style.upgrades, offers, money != nullptr ? money->CurrencyAmount() : 0);
    return chosen ? stations[*chosen] : nullptr;
}

// The reference points into _attempts and holds only until the next push_back, so a caller must
// use it at once.
int& Autoplayer::Attempts(game::Workstation& station) {
    for (Attempt& attempt : _attempts) {
        if (attempt.station.Get() == &station) {
            return attempt.count;
        }
    }
    _attempts.push_back({engine::Ref<game::Workstation>(station), 0});
    return _attempts.back().count;
}

void Autoplayer::SelectNextStation(const GameProbe& probe, TouchPlayer& player, double clock,
                                   engine::Vec2 screenSize) {
    const game::FactoryManager* factory = probe.Factory();
    if (factory == nullptr || factory->Workstations().empty()) {
        return;
    }
    const auto& stations = factory->Workstations();
    const game::HomeScreen* home = probe.Home();
    // _nextStation runs on between calls and wraps by the modulo: with three stations a value of 4
    // means index 1. The loop tries each station at most once, so it ends even if none can be
    // tapped. The selected station is skipped because the aim is a change of selection.
    for (size_t tried = 0; tried < stations.size(); ++tried) {
        const game::Workstation* station = stations[_nextStation++ % stations.size()].Get();
        if (station != nullptr &&
            (home == nullptr || home->SelectedWorkstation().Get() != station)) {
            TapStation(*station, player, clock, screenSize);
            return;
        }
    }
}

void Autoplayer::TapButton(const engine::Button* button, TouchPlayer& player, double clock,
                           engine::Vec2 screenSize) {
    if (button == nullptr) {
        return;
    }
    std::string why;
    Tap(ScreenLocator::ElementPoint(button->Node(), why), player, clock, screenSize);
}

void Autoplayer::TapStation(const game::Workstation& station, TouchPlayer& player, double clock,
                            engine::Vec2 screenSize) {
    const engine::SceneNode* aim = StationAim(station.Node());
    std::string why;
    Tap(ScreenLocator::ObjectPoint(aim != nullptr ? *aim : station.Node(), screenSize, why), player,
        clock, screenSize);
}

void Autoplayer::Tap(std::optional<engine::Vec2> point, TouchPlayer& player, double clock,
                     engine::Vec2 screenSize) {
    // The pause is set even without a point, so a target that has no place on the screen is not
    // tried again on every frame.
    _nextTapAt = clock + TAP_PAUSE;
    if (!point) {
        return;
    }
    TouchEvent tap;
    tap.kind = TouchKind::Tap;
    tap.at = clock;
    tap.from = tap.to = ReferenceScreen::FromScreen(*point, screenSize);
    player.Add(std::move(tap));
}

}  // namespace app
