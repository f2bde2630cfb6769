// The price label above the driving truck: what the load is worth now.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/core/unshared.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/text_label.h"

namespace game {

class DeliveryTruckUI : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "DeliveryTruckUI";
    static constexpr float HIDE_DELAY = 0.5f;
    static constexpr float REFRESH_TIME = 1.0f;

    template <class V>
    void VisitFields(V& v) {
        v("_carsPriceText", _carsPriceText);
        v("_animator", _animator);
    }

    void Init(int64_t currentCarsPrice);
    void Refresh(int64_t currentPrice);
    void Hide();
    int64_t CurrentPrice() const { return _currentPrice; }

private:
    void PlayState(int stateHash);
    void RebuildLayout();

    engine::Ref<engine::TextLabel> _carsPriceText;
    engine::Ref<engine::Animator> _animator;
    int64_t _currentPrice = 0;
    // Deactivates the label once its closing animation has played.
    engine::Unshared<engine::Tween> _hideCall;
};

}  // namespace game
