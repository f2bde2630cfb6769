// The money counter: shows the account's balance and pulses its icon on every change.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/unshared.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/core/currency_type.h"

namespace game {

class Currency;
class GameManager;

class CurrencyPanelUI : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "CurrencyPanelUI";

    template <class V>
    void VisitFields(V& v) {
        v("_currencyType", _currencyType);
        v("_currencyValueText", _currencyValueText);
        v("_icon", _icon);
        v("_pulsingAnimationTime", _pulsingAnimationTime);
    }

    bool IsPulsing() const { return _isPulsing; }

protected:
    void Start() override;

private:
    void RefreshLabel();
    void OnAmountChanged(int64_t amount);
    void PulseIcon();

    CurrencyType _currencyType = CurrencyType::Money;
    engine::Ref<engine::TextLabel> _currencyValueText;
    engine::Ref<engine::Image> _icon;
    Currency* _currency = nullptr;
    // Owns `_currency`: the account is only reached while it is alive.
    engine::Ref<GameManager> _currencyOwner;
    bool _isPulsing = false;
    float _pulsingAnimationTime = 0.2f;
    engine::Unshared<engine::Tween> _pulse;
};

}  // namespace game
