// The autoplayer at the wheel: while the truck drives, it looks at the traffic cars and the
// checkpoints ahead along the route's line (road_frame.h), a moving car where it will be when
// the truck reaches it, lets the lane planner choose an offset, and swipes towards it. A swipe
// held to one side moves the offset by about 6 units a second (DeliveryTruck::SetCurrenOffset);
// should the truck answer the other way round, the direction of later swipes is turned.
#pragma once

#include <optional>
#include <vector>

#include "app/lane_planner.h"
#include "app/road_frame.h"
#include "app/touch_event.h"
#include "engine/core/object.h"
#include "engine/math/types.h"

namespace game {
class DeliveryRoute;
class DeliveryTruck;
class TrafficCar;
}  // namespace game

namespace engine {
class Scene;
}

namespace app {

class TruckSteering {
public:
    // Offset units a swipe held to one side moves per second.
    static constexpr float OFFSET_PER_SECOND = 6.0f;
    // Offsets closer than this to the chosen one are left alone.
    static constexpr float DEAD_ZONE = 0.3f;
    static constexpr float MIN_SWIPE_SECONDS = 0.05f;
    static constexpr float MAX_SWIPE_SECONDS = 0.3f;
    // Where steering swipes start and how far they go (reference pixels).
    static constexpr double SWIPE_X = 540.0;
    static constexpr double SWIPE_Y = 480.0;
    static constexpr double SWIPE_LENGTH = 160.0;

    void Reset();
    // The swipe to make now (its "at" is `clock`), or nothing.
    std::optional<TouchEvent> Next(const engine::Scene& scene, game::DeliveryTruck& truck,
                                   double clock);

private:
    struct Seen {
        engine::Ref<game::TrafficCar> car;
        engine::Vec3 position{0.0f};
    };

    // Below this much movement across the road per unit of offset the road runs along the
    // route's lateral axis there: offsets hardly move the truck, and are judged as if it did this.
    static constexpr float MIN_ACROSS_PER_OFFSET = 0.25f;

    // How a place on the road looks to the planner from the truck at `truck`.
    static RoadThing Thing(const RoadFrame::Place& truck, const RoadFrame::Place& place,
                           float along);
    // The traffic cars on the road now.
    static std::vector<game::TrafficCar*> TrafficCars(const engine::Scene& scene);
    std::vector<RoadThing> Traffic(const engine::Scene& scene, const RoadFrame& road,
                                   const RoadFrame::Place& truck, double clock);
    static std::vector<RoadThing> Checkpoints(const game::DeliveryRoute& route,
                                              const RoadFrame& road, const RoadFrame::Place& truck);
    void LearnDirection(float offset, float maxOffset);
    void TrackSpeed(engine::Vec3 position, double clock);

    LanePlanner _planner;
    std::optional<RoadFrame> _road;
    // +1: a swipe to the right lowers the offset, as the game is made; -1: the other way.
    float _direction = 1.0f;
    std::optional<float> _offsetBefore;
    float _wanted = 0.0f;
    std::vector<Seen> _seen;
    double _seenAt = 0.0;
    std::optional<engine::Vec3> _truckBefore;
    double _truckBeforeAt = 0.0;
    float _speed = 20.0f;
};

}  // namespace app
