/*
 * Decides on each call whether a part button should be tapped now, and returns its screen point or
 * nothing. A call first settles the previous tap (LearnMounted), then moves the ride state along
 * (FollowRide), and only then looks for a station to tap. The pending tap in _tapped links the
 * calls: it spaces the retries, and once its station shows the part mounted, the price gain goes
 * to the chooser. Reset must run at the start of a production, or the choices and ride state of
 * the last one carry over.
 */
#include "app/assembly_tapper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/game_probe.h"
#include "app/part_chooser.h"
#include "app/screen_locator.h"
#include "game/factory/car_part_button.h"
#include "game/factory/factory_manager.h"
#include "game/factory/workstation.h"

namespace app {
namespace {

int AssembledCount(const game::FactoryManager& factory) {
    const auto& stations = factory.Workstations();
    return static_cast<int>(std::count_if(stations.begin(), stations.end(),
                                          [](const auto& s) { return s && s->IsPartAssembled(); }));
}

bool AnyWorking(const game::FactoryManager& factory) {
    const auto& stations = factory.Workstations();
    return std::any_of(stations.begin(), stations.end(),
                       [](const auto& s) { return s && s->IsWorking(); });
}

// Index in the factory's list of the first station still without its part, or -1.
int NextStation(const game::FactoryManager& factory) {
    const auto& stations = factory.Workstations();
    for (size_t i = 0; i < stations.size(); ++i) {
        if (stations[i] && !stations[i]->IsPartAssembled()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The body, wheels and engine stations report in slots 0, 1 and 2.
int Slot(const game::Workstation& station) {
    // Types 1, 2 and 3 become 0, 1 and 2; the clamp keeps any other value inside the three entries
    // of _chosen.
    return std::clamp(static_cast<int>(station.WorkstationType()) - 1, 0, 2);
}

}  // namespace

void AssemblyTapper::Reset() {
    _chosen = {-1, -1, -1};
    _tapped.reset();
    _assembledSeen = 0;
    _ride = Ride::Arrived;
}

std::optional<engine::Vec2> AssemblyTapper::Next(const GameProbe& probe, double clock,
                                                 engine::Vec2 screenSize) {
    game::FactoryManager* factory = probe.Factory();
    if (factory == nullptr) {
        return std::nullopt;
    }
    const bool working = AnyWorking(*factory);
    // The old tap is settled before a new one can be made, because a new record overwrites _tapped
    // and the old price would be lost.
    LearnMounted(probe, working);
    FollowRide(probe, clock, AssembledCount(*factory), working);
    const int next = NextStation(*factory);
    if (next < 0 || working || !factory->CanAssemblyPart() || factory->IsTransporting() ||
        _ride != Ride::Arrived || (_tapped && clock - _tapped->at < RETRY_SECONDS)) {
        return std::nullopt;
    }
    const game::Workstation& station = *factory->Workstations()[static_cast<size_t>(next)];
    const auto& buttons = station.CarPartButtons();
    if (buttons.empty()) {
        return std::nullopt;
    }
    const int part = _chooser.Choose(next, static_cast<int>(buttons.size()));
    const game::CarPartButton* button = buttons[static_cast<size_t>(part)].Get();
    std::string why;
    const std::optional<engine::Vec2> point =
        button != nullptr ? ScreenLocator::ObjectPoint(button->Node(), screenSize, why)
                          : std::nullopt;
    // Recorded even when the button has no screen point, so that case too waits RETRY_SECONDS
    // before another choice.
    _tapped = Tapped{next, part, factory->CurrentCarPrice(), clock};
    return point;
}

void AssemblyTapper::FollowRide(const GameProbe& probe, double clock, int assembled, bool working) {
    const game::FactoryManager& factory = *probe.Factory();
    // A changed count restarts the ride: above zero the car still has to move on, at zero it
    // stands at the first station and no ride is awaited.
    if (assembled != _assembledSeen) {
        _assembledSeen = assembled;
        _ride = assembled > 0 ? Ride::Waiting : Ride::Arrived;
        _rideSince = clock;
    }
    // While an arm works the wait keeps restarting, so RIDE_WAIT_SECONDS counts from the moment it
    // stops.
    if (working) {
        _rideSince = clock;
    }
    if (_ride == Ride::Waiting && factory.IsTransporting()) {
        _ride = Ride::Riding;
    } else if (_ride == Ride::Riding && !factory.IsTransporting()) {
        _ride = Ride::Arrived;
    } else if (_ride == Ride::Waiting && clock - _rideSince > RIDE_WAIT_SECONDS) {
        _ride = Ride::Arrived;
    }
}

void AssemblyTapper::LearnMounted(const GameProbe& probe, bool working) {
    const game::FactoryManager& factory = *probe.Factory();
    if (!_tapped || working) {
        return;
    }
    const auto& stations = factory.Workstations();
    const auto index = static_cast<size_t>(_tapped->station);
    const game::Workstation* station = index < stations.size() ? stations[index].Get() : nullptr;
    if (station == nullptr || !station->IsPartAssembled()) {
        return;
    }
    // Once the last part is on, the price is multiplied by every station's level: what the part
    // itself added is judged before that, so that parts tried before and after an upgrade compare.
    double price = static_cast<double>(factory.CurrentCarPrice());
    // With a price of 300, multipliers of 1.5 and 2, and 60 before the tap, the part is credited
    // with 300 / 1.5 / 2 - 60 = 40. Multipliers of zero or below are skipped, which avoids
    // dividing by zero.
    if (NextStation(factory) < 0) {
        for (const auto& each : stations) {
            if (each && each->GetCarPriceMultiplier() > 0.0f) {
                price /= each->GetCarPriceMultiplier();
            }
        }
    }
    _chooser.Learn(_tapped->station, _tapped->part, std::llround(price) - _tapped->priceBefore);
    _chosen[static_cast<size_t>(Slot(*station))] = _tapped->part;
    _tapped.reset();
}

}  // namespace app
