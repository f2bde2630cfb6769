#include "game/delivery/swipe_detector.h"

#include <cstdlib>

#include "game/delivery/delivery_truck.h"

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void SwipeDetector::Init(DeliveryTruck& deliveryTruck) {}
void SwipeDetector::Update() {}

}  // namespace game
