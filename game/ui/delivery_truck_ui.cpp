/*
 * Opens, updates and closes a price label. Init shows the price at once, Refresh lets the text run
 * to a new one, and Hide plays the closing state and switches the node off after a delay. Init and
 * Hide share that pending switch-off, and both cancel an earlier one.
 */
#include "game/ui/delivery_truck_ui.h"

#include "engine/core/work_owner.h"
#include "engine/scene/scene_node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/money_text.h"

namespace game {
namespace {

const int OPEN_STATE = engine::Animator::StringToHash("Open");
const int CLOSE_STATE = engine::Animator::StringToHash("Close");

}  // namespace

void DeliveryTruckUI::Init(int64_t currentCarsPrice) {
    // A label closed a moment ago and opened again stays open.
    _hideCall->Kill();
    _currentPrice = currentCarsPrice;
    Node().SetActive(true);
    if (engine::TextLabel* label = _carsPriceText.Get()) {
        // A scramble still running from an earlier Refresh could write over the new text.
        MoneyText::StopScramble(*label);
        label->SetText(MoneyText::Format(currentCarsPrice));
    }
    PlayState(OPEN_STATE);
    RebuildLayout();
}

void DeliveryTruckUI::Refresh(int64_t currentPrice) {
    const engine::WorkOwner::Scope owner(*this);
    // An unchanged price leaves a running scramble alone instead of starting it over.
    if (currentPrice == _currentPrice) {
        return;
    }
    _currentPrice = currentPrice;
    if (engine::TextLabel* label = _carsPriceText.Get()) {
        MoneyText::Scramble(*label, currentPrice, REFRESH_TIME);
    }
    RebuildLayout();
}

void DeliveryTruckUI::Hide() {
    const engine::WorkOwner::Scope owner(*this);
    if (Node().ActiveInHierarchy()) {
        PlayState(CLOSE_STATE);
    }
    // A repeated Hide replaces the waiting call, so the delay counts from the latest one.
    _hideCall->Kill();
    _hideCall = engine::Tweens::DelayedCall(HIDE_DELAY, [this] { Node().SetActive(false); });
}

void DeliveryTruckUI::PlayState(int stateHash) {
    if (engine::Animator* animator = _animator.Get()) {
        animator->Play(stateHash);
    }
}

void DeliveryTruckUI::RebuildLayout() {
    if (auto* rect = Node().GetComponent<engine::RectTransform>()) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

}  // namespace game
