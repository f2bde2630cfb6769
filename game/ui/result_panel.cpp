/*
 * Runs the end-of-delivery panel as a timed sequence on success and as a plain choice on failure.
 * ShowSuccess stores the income and its callback, opens the panel and, after CONTINUE_DELAY,
 * reveals Continue and starts the count; a second timer then calls the callback. ShowFail opens
 * the same panel with Restart at once. Both buttons end in Hide, which clears the stored income
 * and callback and stops the first timer but leaves the second running.
 */
#include "game/ui/result_panel.h"

#include <utility>

#include "engine/core/work_owner.h"
#include "engine/tween/tweens.h"
#include "game/core/game_manager.h"
#include "game/core/game_sounds.h"
#include "game/ui/fader.h"
#include "game/ui/money_text.h"
#include "game/util/behaviour_extensions.h"

namespace game {
namespace {

void SetNodeActive(const engine::Ref<engine::SceneNode>& node, bool state) {
    if (engine::SceneNode* target = node.Get()) {
        target->SetActive(state);
    }
}

void SetButtonActive(const engine::Ref<engine::Button>& button, bool state) {
    if (engine::Button* target = button.Get()) {
        BehaviourExtensions::SetActive(*target, state);
    }
}

}  // namespace

void ResultPanel::Awake() {
    if (engine::Button* button = _continueButton.Get()) {
        button->OnClick.Subscribe(*this, [this] { Continue(); });
    }
    if (engine::Button* button = _restartButton.Get()) {
        button->OnClick.Subscribe(*this, [this] { Restart(); });
    }
    // A panel authored inactive wakes when it is first shown; that wake must not close it.
    if (!_opening) {
        Hide();
    }
}

void ResultPanel::Hide() {
    Node().SetActive(false);
    if (engine::TextLabel* label = _moneyText.Get()) {
        // A scramble frozen by the deactivation must not come back over "$0" on the next opening.
        MoneyText::StopScramble(*label);
        label->SetText(MoneyText::Format(0));
    }
    // Hiding before the delay is over cancels the reveal and the count, so the callback is not
    // called. Once the count has begun, its own timer carries on.
    _continueDelay->Kill();
    _totalIncome = 0;
    _onComplete = nullptr;
    if (engine::TweenAnimation* body = ResultsAnimation()) {
        body->Pause();
    }
}

// The callback comes 2.5 s after opening: 1.5 s until Continue appears, then 1 s of counting.
// Income and callback are stored before Open, which may wake the panel; a Hide during that wake
// would erase them.
void ResultPanel::ShowSuccess(int64_t totalIncome, std::function<void()> onComplete) {
    const engine::WorkOwner::Scope owner(*this);
    _totalIncome = totalIncome;
    _onComplete = std::move(onComplete);
    Open();
    SetNodeActive(_successUI, true);
    SetNodeActive(_failUI, false);
    SetButtonActive(_continueButton, false);
    SetButtonActive(_restartButton, false);
    PlayResultsAnimation();
    GameSounds::Play(GameSounds::SUCCESS);
    _continueDelay->Kill();
    _continueDelay = engine::Tweens::DelayedCall(CONTINUE_DELAY, [this] {
        SetButtonActive(_continueButton, true);
        ScrambleText();
    });
}

void ResultPanel::ScrambleText() {
    engine::TextLabel* label = _moneyText.Get();
    // Zero income starts no count, and its callback is not called; the label keeps its text.
    if (_totalIncome == 0 || label == nullptr) {
        return;
    }
    const engine::WorkOwner::Scope owner(*this);
    MoneyText::Scramble(*label, _totalIncome, SCRAMBLE_TIME);
    GameSounds::CountIncome(SCRAMBLE_TIME);
    // Timed apart from the label's animation: Continue hides the panel (and so freezes the
    // label) before the count may have ended, and the income must still arrive, once.
    _incomeCall = engine::Tweens::DelayedCall(SCRAMBLE_TIME, [onComplete = _onComplete] {
        if (onComplete) {
            onComplete();
        }
    });
}

void ResultPanel::ShowFail() {
    Open();
    SetNodeActive(_successUI, false);
    SetButtonActive(_continueButton, false);
    SetButtonActive(_restartButton, true);
    SetNodeActive(_failUI, true);
    PlayResultsAnimation();
    GameSounds::Play(GameSounds::FAIL);
}

void ResultPanel::Continue() {
    if (Fader* fader = Fader::Instance()) {
        fader->FadeIn();
    }
    if (GameManager* manager = GameManager::Instance()) {
        manager->ShowHomeScreen();
    }
    // Comes last, after the fade and the home screen have been started.
    Hide();
}

void ResultPanel::Restart() {
    if (GameManager* manager = GameManager::Instance()) {
        manager->RestartDelivery();
    }
    Hide();
}

void ResultPanel::Open() {
    // Raised only around the activation, so an Awake triggered by it skips its Hide.
    _opening = true;
    Node().SetActive(true);
    _opening = false;
}

// Null when the body is unset or carries no animation; callers then skip the animation.
engine::TweenAnimation* ResultPanel::ResultsAnimation() const {
    engine::SceneNode* body = _resultsUI.Get();
    return body != nullptr ? body->GetComponent<engine::TweenAnimation>() : nullptr;
}

void ResultPanel::PlayResultsAnimation() {
    if (engine::TweenAnimation* body = ResultsAnimation()) {
        body->Play();
    }
}

}  // namespace game
