// The autoplayer at the assembly line: taps one part button of the station the car waits at, as
// a player would, once the game takes taps (FactoryManager::CanAssemblyPart, no arm working, no
// car riding) and the car has ridden up from the previous station. A tap the game did not take is
// tried again after a while. What each mounted part added to the car's price (before the
// stations' multipliers, which the last part brings in) teaches the part chooser.
#pragma once

#include <array>
#include <optional>

#include "engine/math/types.h"

namespace app {

class GameProbe;
class PartChooser;

class AssemblyTapper {
public:
    // Seconds after which a tap the game did not take is tried again.
    static constexpr double RETRY_SECONDS = 2.0;
    // Seconds to wait for the car's ride to the next station when none is seen to start.
    static constexpr double RIDE_WAIT_SECONDS = 2.5;

    explicit AssemblyTapper(PartChooser& chooser) : _chooser(chooser) {}

    // A new production starts.
    void Reset();
    // Where to tap now (screen pixels), or nothing.
    std::optional<engine::Vec2> Next(const GameProbe& probe, double clock, engine::Vec2 screenSize);
    // The part tapped at the body, wheels and engine stations in this production (-1: none).
    const std::array<int, 3>& Chosen() const { return _chosen; }

private:
    enum class Ride : uint8_t { Waiting, Riding, Arrived };
    struct Tapped {
        int station = 0;
        int part = 0;
        int64_t priceBefore = 0;
        double at = 0.0;
    };

    void FollowRide(const GameProbe& probe, double clock, int assembled, bool working);
    void LearnMounted(const GameProbe& probe, bool working);

    PartChooser& _chooser;
    std::array<int, 3> _chosen{-1, -1, -1};
    std::optional<Tapped> _tapped;
    int _assembledSeen = 0;
    Ride _ride = Ride::Arrived;
    double _rideSince = 0.0;
};

}  // namespace app
