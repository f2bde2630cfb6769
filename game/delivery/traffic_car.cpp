#include "game/delivery/traffic_car.h"

#include "engine/collision/collider.h"
#include "engine/core/work_owner.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene_node.h"
#include "game/delivery/delivery_truck.h"
#include "game/util/behaviour_extensions.h"

namespace game {

void TrafficCar::Drive(const std::vector<engine::Vec3>& path) {
    // Called by the route's traffic: the drive is this car's.
    const engine::WorkOwner::Scope owner(*this);
    if (path.size() < 2) {
        // Nowhere to go: the car goes back instead of standing on the road.
        ReturnToPool();
        return;
    }
    // Faces the first segment before the tween runs; the size check above guarantees path[1].
    Node().SetPositionAndRotation(path[0], engine::LookRotation(path[1] - path[0]));
    _driveTween = BehaviourExtensions::DoPath(
        Node(), path, _speed, [this] { RotateWheels(); },
        [this] {
            StopRotateWheels();
            ReturnToPool();
        },
        {}, 0.0f, engine::PathType::CatmullRom);
}

void TrafficCar::ReturnToPool() {
    if (_driveTween->IsActive()) {
        _driveTween->Kill();
    }
    _driveTween = engine::Tween{};
    // A car parked in the middle of its drive (a level event) stops its wheels as one at the end
    // of its path does, rather than spinning them unseen until its next drive.
    StopRotateWheels();
    PooledObject::ReturnToPool();
}

void TrafficCar::OnDeliveryTruckHit(DeliveryTruck& deliveryTruck) {
    deliveryTruck.DamageTruck(_truckDamage);
}

void TrafficCar::OnTriggerEntered(const engine::TriggerContact& contact) {
    engine::Collider& other = contact.other;
    if (DeliveryTruck* truck = DeliveryTruck::FromCollider(other)) {
        OnDeliveryTruckHit(*truck);
    }
}

void TrafficCar::RotateWheels() {
    for (const engine::Ref<engine::TweenAnimation>& wheel : _wheelsAnimations) {
        if (wheel) {
            wheel->Play();
        }
    }
}

void TrafficCar::StopRotateWheels() {
    for (const engine::Ref<engine::TweenAnimation>& wheel : _wheelsAnimations) {
        if (wheel) {
            wheel->Pause();
        }
    }
}

}  // namespace game
