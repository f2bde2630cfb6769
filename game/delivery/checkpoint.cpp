#include "game/delivery/checkpoint.h"

#include <cstdlib>

#include "game/delivery/delivery_truck.h"

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void Checkpoint::Init() {}
void Checkpoint::HideCheckpointUI() {}
void Checkpoint::OnTriggerEntered(const engine::TriggerContact& contact) {}
void Checkpoint::RefreshPriceText() {}
void Checkpoint::OnDeliveryTruckHit(DeliveryTruck& deliveryTruck) {}

}  // namespace game
