// The autoplayer at the wheel: while the truck drives, it looks at the traffic cars (with the
// velocity each was last seen moving at) and the checkpoints, lets a planner choose the offset to
// steer to, and swipes towards it. A swipe held to one side moves the offset by about 6 units a
// second (DeliveryTruck::SetCurrenOffset); should the truck answer the other way round, the
// direction of later swipes is turned.
//
// A truck driven by the game's simple steering is planned for by playing its next moments ahead
// (drive_planner.h, with the truck's authored speed and steering); one on physics by the lane
// planner, which sees the road along the route's line (road_frame.h), a moving car where it will
// be when the truck reaches it.
//
// A careless driver (play_style.h) steers into the traffic instead and does not look for
// checkpoints; of the cars it meets it goes for about CHASE_CHANCE of them (each car drawn once,
// from the seed, when it first shows on the road) and pays no heed to the others. Every retry of
// a wrecked load halves that share, as a player who has just wrecked drives a little less wildly.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/drive_planner.h"
#include "app/lane_planner.h"
#include "app/play_style.h"
#include "app/road_frame.h"
#include "app/touch_event.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/math/types.h"

namespace game {
class DeliveryRoute;
class DeliveryTruck;
class TrafficCar;
}  // namespace game

namespace engine {
class Scene;
class SceneNode;
}  // namespace engine

namespace app {

class TruckSteering {
public:
    // Offset units a swipe held to one side moves per second.
    static constexpr float OFFSET_PER_SECOND = 6.0f;
    // Offsets closer than this to the chosen one are left alone.
    static constexpr float DEAD_ZONE = 0.3f;
    // Seconds between two looks at the road (a player reacts in about a tenth of a second).
    static constexpr double PLAN_INTERVAL = 0.1;
    static constexpr float MIN_SWIPE_SECONDS = 0.05f;
    static constexpr float MAX_SWIPE_SECONDS = 0.3f;
    // Where steering swipes start and how far they go (reference pixels).
    static constexpr double SWIPE_X = 540.0;
    static constexpr double SWIPE_Y = 480.0;
    static constexpr double SWIPE_LENGTH = 160.0;
    // Cars farther than this from the truck cannot meet it within the drive planner's horizon
    // (both driving at full speed).
    static constexpr float NEAR = 120.0f;
    // World units between the points of a traffic lane's line.
    static constexpr float LANE_STEP = 1.0f;
    // The share of the cars it meets that a careless driver steers into.
    static constexpr float CHASE_CHANCE = 0.25f;

    TruckSteering() : TruckSteering(DrivingStyle::Perfect, 0) {}
    TruckSteering(DrivingStyle style, uint32_t seed);

    // A new load: the drive starts afresh.
    void Reset();
    // The same load driven again after a wreck.
    void Retry();
    // The swipe to make now (its "at" is `clock`), or nothing.
    std::optional<TouchEvent> Next(const engine::Scene& scene, game::DeliveryTruck& truck,
                                   double clock);

private:
    struct Seen {
        engine::Ref<game::TrafficCar> car;
        engine::Vec3 position{0.0f};
        // Whether the driver minds this car (a careless one does only for those it goes for).
        bool minded = true;
    };
    struct Observed {
        game::TrafficCar* car = nullptr;
        engine::Vec3 velocity{0.0f};
        bool minded = true;
    };

    // Below this much movement across the road per unit of offset the road runs along the
    // route's lateral axis there: offsets hardly move the truck, and are judged as if it did this.
    static constexpr float MIN_ACROSS_PER_OFFSET = 0.25f;

    // The traffic cars on the road, found in their pools.
    static std::vector<game::TrafficCar*> TrafficCars(const engine::Scene& scene);
    // The traffic cars now, with their velocities since the last look.
    std::vector<Observed> Observe(const engine::Scene& scene, double clock);
    bool Minds(const Seen* before);

    // The truck as the drive planner plays it; nothing when its steering fields are missing.
    static std::optional<TruckDrive> DriveOf(game::DeliveryTruck& truck,
                                             game::DeliveryRoute& route);
    static FlatBox BoxOf(const engine::SceneNode& node, engine::Vec3 otherwiseHalf);
    // The lines the route's traffic drives along (DeliveryRoute's main road in either lane, and
    // its crossroad's), seen from above; made once per route.
    const std::vector<std::vector<engine::Vec2>>& Lanes(game::DeliveryRoute& route);
    // The cars near enough to the truck at `truck` to matter, as the drive planner sees them.
    std::vector<RoadBody> Bodies(const std::vector<Observed>& cars, engine::Vec3 truck) const;
    // Puts `body` on the lane it keeps to, if it is on one.
    void PutOnLane(RoadBody& body, const game::TrafficCar& car) const;
    static std::vector<RoadBody> Gates(const game::DeliveryRoute& route);

    float LaneChoice(const std::vector<Observed>& cars, const game::DeliveryTruck& truck,
                     game::DeliveryRoute& route) const;
    // How a place on the road looks to the planner from the truck at `truck`.
    static RoadThing Thing(const RoadFrame::Place& truck, const RoadFrame::Place& place,
                           float along);
    std::vector<RoadThing> Traffic(const std::vector<Observed>& cars, const RoadFrame& road,
                                   const RoadFrame::Place& truck) const;
    static std::vector<RoadThing> Checkpoints(const game::DeliveryRoute& route,
                                              const RoadFrame& road, const RoadFrame::Place& truck);

    std::optional<TouchEvent> SwipeTo(float wanted, float offset, double clock);
    void LearnDirection(float offset, float maxOffset);
    void TrackSpeed(engine::Vec3 position, double clock);

    DrivingStyle _style;
    engine::Random _random;
    float _chaseChance = CHASE_CHANCE;
    LanePlanner _lanePlanner;
    DrivePlanner _drivePlanner;
    // +1: a swipe to the right lowers the offset, as the game is made; -1: the other way.
    float _direction = 1.0f;
    std::optional<float> _offsetBefore;
    // When the road was last looked at.
    std::optional<double> _plannedAt;
    float _wanted = 0.0f;
    std::vector<Seen> _seen;
    double _seenAt = 0.0;
    // A piece of a lane between two of its points, measured once per route.
    struct LaneSegment {
        engine::Vec2 from{0.0f};
        engine::Vec2 direction{0.0f};  // unit length
        float length = 0.0f;           // more than 0
        float start = 0.0f;            // the lane's length before it
    };

    engine::Ref<game::DeliveryRoute> _lanesOf;
    std::vector<std::vector<engine::Vec2>> _lanes;
    // The segments of each lane of _lanes, in the same order.
    std::vector<std::vector<LaneSegment>> _laneSegments;
    std::optional<engine::Vec3> _truckBefore;
    double _truckBeforeAt = 0.0;
    float _speed = 20.0f;
};

}  // namespace app
