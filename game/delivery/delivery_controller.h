// The one door from the game flow to the truck: finds the truck among its descendants on wake,
// hands it to the delivery cameras and the swipe input, and forwards every call to it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_node.h"

namespace game {

class Car;
class DeliveryRoute;
class DeliveryTruck;
class SwipeDetector;

class DeliveryController : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "DeliveryController";
    static constexpr float START_CARS_DELIVERY_WAIT = 2.0f;

    template <class V>
    void VisitFields(V& v) {
        v("_swipeDetector", _swipeDetector);
    }

    void InitDeliveryTruck(DeliveryRoute& currentDeliveryRoute);
    void HideTruck();
    void SimulateTraffic();
    std::vector<engine::Ref<engine::SceneNode>> GetProducedCarPath(int carToLoad);
    void LoadProducedCar(Car& carToLoad, int carIndex);
    void StartCarsDelivery();
    void RestartDelivery();
    int64_t GetObstacleAndBoosterCarsPrice(float factor);
    // Run on the game manager: waits, shows the start-delivery button, advances the tutorial.
    engine::Routine SetStartDeliveryButtonStateRoutine();

    engine::Ref<DeliveryTruck> Truck() const { return _deliveryTruck; }

protected:
    void Awake() override;

private:
    engine::Ref<SwipeDetector> _swipeDetector;
    engine::Ref<DeliveryTruck> _deliveryTruck;
};

}  // namespace game
