// Chooses the offset the truck should steer to by playing the next second or two of its drive
// ahead for each offset it could choose: the truck goes on as the game moves it (at its speed,
// turning towards its current waypoint shifted by the offset, which a held swipe moves at
// offsetPerSecond), the traffic cars go on at the velocity they were seen with, and every frame
// the truck's box is tested against theirs and against the checkpoints' boxes (seen from above).
// The offset whose drive touches no car (the later a touch, the less it counts, as there is time
// to change course) and goes through the next checkpoint wins, with a small cost for every unit
// of change. A careless driver's weights turn this round: the cars it goes for are worth
// touching, the sooner the better, and checkpoints count for nothing. A car keeping to its lane
// is followed along the lane, turns and all.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/math/types.h"

namespace app {

// A box seen from above: centre, the unit direction of its length, and half its width (across
// that direction) and length.
struct FlatBox {
    engine::Vec2 center{0.0f};
    engine::Vec2 forward{0.0f, 1.0f};
    engine::Vec2 half{0.5f};

    bool Overlaps(const FlatBox& other) const;
};

// Something the truck may meet: its box now and the velocity it keeps, or, for a car seen
// keeping to a lane, the lane (a line of points seen from above), how far along it the car's node
// is and its speed along it.
struct RoadBody {
    FlatBox box;
    engine::Vec2 velocity{0.0f};
    // What touching it is worth relative to the settings' weight (0: the driver pays it no heed).
    float weight = 1.0f;
    const std::vector<engine::Vec2>* lane = nullptr;
    float along = 0.0f;
    float speed = 0.0f;
    // The box's centre ahead of the node along the way it faces.
    float centerAhead = 0.0f;

    // Its box `seconds` from now (past a lane's end it goes straight on).
    FlatBox At(float seconds) const;
    // The same for later and later times: `segment` and `start` (the lane's segment reached and
    // the distance at its start; 0 at first) carry the walk along the lane from one to the next.
    FlatBox At(float seconds, size_t& segment, float& start) const;
};

struct TruckDrive {
    // Where the truck is and how it steers now.
    engine::Vec3 position{0.0f};
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int waypoint = 0;
    engine::Vec3 target{0.0f};
    float offset = 0.0f;
    // How the game moves it.
    float speed = 0.0f;
    float steerPower = 0.0f;
    float maxSteeringAngle = 0.0f;
    float offsetPerSecond = 6.0f;
    float waypointReach = 10.0f;
    // The truck's box in its own frame: centre and half extents (x across, z along).
    engine::Vec3 boxCenter{0.0f};
    engine::Vec3 boxHalf{0.5f};
    // The route: its line, the world shift of one unit of offset, and the largest offset.
    const std::vector<engine::Vec3>* line = nullptr;
    engine::Vec3 lateral{0.0f};
    float maxOffset = 0.0f;
};

class DrivePlanner {
public:
    struct Settings {
        // Seconds played ahead, in steps of frameTime (a coarser step than the game's frame is
        // close enough and cheaper).
        float horizon = 1.6f;
        float frameTime = 1.0f / 30.0f;
        int candidates = 13;
        // What a touch of a car costs at once (negative: what it is worth), and what driving
        // through a checkpoint is worth.
        float trafficWeight = 10.0f;
        float checkpointWeight = 2.0f;
        // Cost per unit of change of offset.
        float moveCost = 0.15f;
        // World units added around every car's box.
        float margin = 0.35f;
    };

    DrivePlanner() = default;
    explicit DrivePlanner(Settings settings) : _settings(settings) {}

    // A driver who goes for the traffic and pays no heed to checkpoints.
    static Settings Careless();

    float Choose(const TruckDrive& truck, std::span<const RoadBody> cars,
                 std::span<const RoadBody> checkpoints) const;
    // The truck's box every frame of the horizon while it steers to `offset`.
    std::vector<FlatBox> Forecast(const TruckDrive& truck, float offset) const;

private:
    // A body's box every frame of the horizon.
    using Track = std::vector<FlatBox>;

    Track TrackOf(const RoadBody& body, float margin) const;
    float Cost(const TruckDrive& truck, float offset, std::span<const RoadBody> cars,
               std::span<const Track> carTracks, std::span<const RoadBody> checkpoints,
               std::span<const Track> checkpointTracks) const;

    Settings _settings;
};

}  // namespace app
