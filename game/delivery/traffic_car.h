// A pooled traffic car: drives a path once at its speed with its wheels spinning, damages the truck
// on every touch, and returns to its pool at the end of its path.
#pragma once

#include <string_view>
#include <vector>

#include "engine/collision/trigger_listener.h"
#include "engine/core/unshared.h"
#include "engine/math/types.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "game/util/pooled_object.h"

namespace game {

class DeliveryTruck;

class TrafficCar : public PooledObject, public engine::TriggerListener {
public:
    static constexpr std::string_view TYPE_NAME = "TrafficCar";

    template <class V>
    void VisitFields(V& v) {
        v("_speed", _speed);
        v("_truckDamage", _truckDamage);
        v("_wheelsAnimations", _wheelsAnimations);
    }

    void Drive(const std::vector<engine::Vec3>& path);
    void ReturnToPool() override;
    void OnDeliveryTruckHit(DeliveryTruck& deliveryTruck);
    bool IsDriving() const { return _driveTween->IsActive(); }
    // World units per second along its path.
    float Speed() const { return _speed; }

    void OnTriggerEntered(const engine::TriggerContact& contact) override;

private:
    void RotateWheels();
    void StopRotateWheels();

    float _speed = 6.0f;
    float _truckDamage = 0.25f;
    std::vector<engine::Ref<engine::TweenAnimation>> _wheelsAnimations;
    engine::Unshared<engine::Tween> _driveTween;
};

}  // namespace game
