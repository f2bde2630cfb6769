// Chooses the truck's lateral offset for the road ahead: away from the traffic cars that would
// meet it and, when that is safe, through the next checkpoint (or, with a negative traffic
// weight, into the traffic, as a careless driver does). Offsets are the route's lateral
// offsets (within +-maxOffset); things on the road are given by how far ahead of the truck they
// are, the offset at which the truck would meet them head on, and how many world units across
// the road one unit of offset makes there (distances are judged in world units).
#pragma once

#include <span>

namespace app {

struct RoadThing {
    float ahead = 0.0f;   // world units in front of the truck (negative: beside or behind it)
    float offset = 0.0f;  // lateral offset on the route
    float scale = 1.0f;   // world units across the road per unit of offset there
};

class LanePlanner {
public:
    struct Settings {
        // Traffic this far ahead is avoided, the nearer the more (oncoming cars close in at over
        // 40 units a second); this far behind still counts (it is beside the truck).
        float lookAhead = 60.0f;
        float behind = 5.0f;
        // Passing closer than this (world units, centre to centre) touches a traffic car.
        float clearance = 3.2f;
        // The next checkpoint is aimed at from this far, and counts as met within this distance.
        float checkpointAhead = 60.0f;
        float checkpointWidth = 2.0f;
        // How much a change of offset costs per unit, against a touch's cost of about 10.
        float moveCost = 0.15f;
        int candidates = 13;
        // What touching a car costs (negative: what it is worth), and a checkpoint is worth.
        float trafficWeight = 10.0f;
        float checkpointWeight = 2.0f;
    };

    // A driver who steers into the traffic ahead and pays no heed to checkpoints.
    static Settings Careless();

    LanePlanner() = default;
    explicit LanePlanner(Settings settings) : _settings(settings) {}

    float Choose(float current, float maxOffset, std::span<const RoadThing> traffic,
                 std::span<const RoadThing> checkpoints) const;

private:
    float Cost(float offset, float current, std::span<const RoadThing> traffic,
               const RoadThing* checkpoint) const;

    Settings _settings;
};

}  // namespace app
