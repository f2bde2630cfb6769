#include "game/ui/delivery_truck_ui.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void DeliveryTruckUI::Init(int64_t currentCarsPrice) {}
void DeliveryTruckUI::Refresh(int64_t currentPrice) {}
void DeliveryTruckUI::Hide() {}

}  // namespace game
