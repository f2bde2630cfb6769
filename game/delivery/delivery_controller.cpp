/*
 * Passes the delivery calls on to the one truck found in Awake. Awake must run first: until it has
 * found a truck, the forwarding calls do nothing, the car path is empty and the price is 0. The
 * start button is the exception, as its routine works on the game manager and the tutorial and
 * needs no truck.
 */
#include "game/delivery/delivery_controller.h"

#include "game/core/game_manager.h"
#include "game/delivery/delivery_route.h"
#include "game/delivery/delivery_truck.h"
#include "game/delivery/swipe_detector.h"
#include "game/factory/car.h"
#include "game/ui/tutorial_manager.h"

namespace game {
namespace {

// Free of the controller: the routine runs on the game manager and may outlive it.
engine::Routine ShowStartDeliveryButtonAfter(float seconds) {
    // The managers are looked up after the wait, so no pointer is held across it, and either may
    // be missing without blocking the other.
    co_await engine::WaitSeconds{seconds};
    if (GameManager* gameManager = GameManager::Instance()) {
        gameManager->SetStartDeliveryButtonState(true);
    }
    if (TutorialManager* tutorial = TutorialManager::Instance()) {
        tutorial->ShowNextTutorialStep();
    }
}

}  // namespace

void DeliveryController::Awake() {
    _deliveryTruck = Node().GetComponentInChildren<DeliveryTruck>(true);
    // Without a truck the cameras and the swipe input are left unset as well.
    if (!_deliveryTruck) {
        return;
    }
    if (GameManager* gameManager = GameManager::Instance()) {
        gameManager->SetupDeliveryTruckCamera(*_deliveryTruck);
        gameManager->SetupSellingCarsCamera(_deliveryTruck->GetCustomerSpot());
    }
    if (_swipeDetector) {
        _swipeDetector->Init(*_deliveryTruck);
    }
}

void DeliveryController::InitDeliveryTruck(DeliveryRoute& currentDeliveryRoute) {
    if (_deliveryTruck) {
        _deliveryTruck->Init(currentDeliveryRoute);
    }
}

void DeliveryController::HideTruck() {
    if (_deliveryTruck) {
        // Only the node is switched off; the reference stays, so later calls still reach the
        // truck.
        _deliveryTruck->Node().SetActive(false);
    }
}

void DeliveryController::SimulateTraffic() {
    if (_deliveryTruck) {
        _deliveryTruck->SimulateTraffic();
    }
}

std::vector<engine::Ref<engine::SceneNode>> DeliveryController::GetProducedCarPath(int carToLoad) {
    return _deliveryTruck ? _deliveryTruck->GetProducedCarPath(carToLoad)
                          : std::vector<engine::Ref<engine::SceneNode>>{};
}

void DeliveryController::LoadProducedCar(Car& carToLoad, int carIndex) {
    if (_deliveryTruck) {
        _deliveryTruck->LoadProducedCar(carToLoad, carIndex);
    }
}

void DeliveryController::StartCarsDelivery() {
    if (_deliveryTruck) {
        _deliveryTruck->StartDrive();
    }
}

void DeliveryController::RestartDelivery() {
    if (_deliveryTruck) {
        _deliveryTruck->RestartDelivery();
    }
}

int64_t DeliveryController::GetObstacleAndBoosterCarsPrice(float factor) {
    return _deliveryTruck ? _deliveryTruck->GetObstacleAndBoosterCarsPrice(factor) : 0;
}

engine::Routine DeliveryController::SetStartDeliveryButtonStateRoutine() {
    // Creates the routine without handing it to StartRoutine; the caller has to run it.
    return ShowStartDeliveryButtonAfter(START_CARS_DELIVERY_WAIT);
}

}  // namespace game
