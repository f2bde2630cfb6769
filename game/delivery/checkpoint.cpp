/*
 * Repairs the truck that enters its trigger and shows on a label what that repair is worth. The
 * same _value feeds both the price query and the repair. Init shows the label's parent and
 * computes the price once, so a later price change needs another Init.
 */
#include "game/delivery/checkpoint.h"

#include <cstdio>

#include "engine/collision/collider.h"
#include "engine/scene/scene_node.h"
#include "game/core/game_manager.h"
#include "game/delivery/delivery_truck.h"
#include "game/util/behaviour_extensions.h"

namespace game {

void Checkpoint::Init() {
    if (_priceText) {
        BehaviourExtensions::SetParentActive(*_priceText, true);
    }
    RefreshPriceText();
}

void Checkpoint::HideCheckpointUI() {
    if (_priceText) {
        BehaviourExtensions::SetParentActive(*_priceText, false);
    }
}

void Checkpoint::OnTriggerEntered(const engine::TriggerContact& contact) {
    engine::Collider& other = contact.other;
    if (DeliveryTruck* truck = DeliveryTruck::FromCollider(other)) {
        OnDeliveryTruckHit(*truck);
    }
}

void Checkpoint::RefreshPriceText() {
    GameManager* gameManager = GameManager::Instance();
    if (!_priceText || gameManager == nullptr) {
        return;
    }
    const int64_t price = gameManager->GetObstacleAndBoosterCarsPrice(_value);
    // Whole dollars, through the label's float.
    char text[48];
    // A float holds every whole number only up to 16,777,216, so a price of 16,777,217 shows as
    // 16777216.
    std::snprintf(text, sizeof(text), "+$%.0f", static_cast<double>(static_cast<float>(price)));
    _priceText->SetText(text);
}

void Checkpoint::OnDeliveryTruckHit(DeliveryTruck& deliveryTruck) {
    deliveryTruck.RepairTruck(_value);
}

}  // namespace game
