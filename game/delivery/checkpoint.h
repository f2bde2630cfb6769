// A gate on the route: shows the money its repair adds to the load, and repairs the truck by its
// value every time the truck passes through it.
#pragma once

#include <string_view>

#include "engine/collision/trigger_listener.h"
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"

namespace game {

class DeliveryTruck;

class Checkpoint : public engine::Component, public engine::TriggerListener {
public:
    static constexpr std::string_view TYPE_NAME = "Checkpoint";

    template <class V>
    void VisitFields(V& v) {
        v("_value", _value);
        v("_priceText", _priceText);
    }

    void Init();
    void HideCheckpointUI();
    float Value() const { return _value; }
    engine::Ref<engine::TextLabel> PriceText() const { return _priceText; }

    void OnTriggerEntered(const engine::TriggerContact& contact) override;

private:
    void RefreshPriceText();
    void OnDeliveryTruckHit(DeliveryTruck& deliveryTruck);

    float _value = 0.0f;
    engine::Ref<engine::TextLabel> _priceText;
};

}  // namespace game
