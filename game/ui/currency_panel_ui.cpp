/*
 * Keeps a label in step with one currency account. Start looks the account up, subscribes to its
 * changes and shows the first balance; after that a change rewrites the label and starts an icon
 * pulse unless one is running. The account is held by raw pointer, so its owner is checked before
 * the balance is read.
 */
#include "game/ui/currency_panel_ui.h"

#include "engine/scene/scene_node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "game/core/currency.h"
#include "game/core/game_manager.h"
#include "game/ui/money_text.h"

namespace game {
namespace {

// One pulse of the icon: scale and the share of the pulse's length to reach it.
struct PulseStep {
    float scale;
    float share;
};
// The shares add up to 1, so the pulse lasts _pulsingAnimationTime: at 0.2 s the steps take 0.08,
// 0.06, 0.04 and 0.02 s. The last step brings the icon back to scale 1.
constexpr PulseStep PULSE_STEPS[] = {{1.1f, 0.4f}, {0.9f, 0.3f}, {1.05f, 0.2f}, {1.0f, 0.1f}};

}  // namespace

void CurrencyPanelUI::Start() {
    if (GameManager* manager = GameManager::Instance()) {
        _currencyOwner = manager;
        _currency = manager->GetCurrencyType(_currencyType);
    }
    if (_currency != nullptr) {
        _currency->OnCurrencyAmountChanged.Subscribe(
            *this, [this](int64_t amount) { OnAmountChanged(amount); });
    }
    // Called directly, so the opening balance shows without a pulse.
    RefreshLabel();
}

void CurrencyPanelUI::RefreshLabel() {
    engine::TextLabel* label = _currencyValueText.Get();
    if (_currency == nullptr || !_currencyOwner.IsAlive() || label == nullptr) {
        return;
    }
    label->SetText(MoneyText::Format(_currency->CurrencyAmount()));
    if (auto* rect = Node().GetComponent<engine::RectTransform>()) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

void CurrencyPanelUI::OnAmountChanged(int64_t /*amount*/) {
    RefreshLabel();
    PulseIcon();
}

void CurrencyPanelUI::PulseIcon() {
    // A change during a pulse only refreshes the label.
    if (_isPulsing) {
        return;
    }
    _isPulsing = true;
    engine::Image* icon = _icon.Get();
    if (icon == nullptr) {
        return;
    }
    engine::TweenSequence pulse = engine::Tweens::Sequence();
    for (const PulseStep& step : PULSE_STEPS) {
        pulse.Append(
            engine::Tweens::Scale(icon->Node(), step.scale, step.share * _pulsingAnimationTime));
    }
    pulse.AppendCallback([this] { _isPulsing = false; });
    _pulse = pulse;
}

}  // namespace game
