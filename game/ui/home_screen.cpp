/*
 * Ties taps on workstations, the Play and upgrade buttons and the money account to one upgrade
 * button, and starts production on Play. Awake subscribes to these sources and shows the screen.
 * From then on a new selection, a changed balance and a purchase all end in
 * RefreshUpgradeWorkstationButton, which redraws the caption, price and button state from
 * `_currentSelectedWorkstation`, so that reference must be up to date before the call. Play drops
 * the selection, starts the factory and hides the screen.
 */
#include "game/ui/home_screen.h"

#include <string>

#include "engine/data/field_traits.h"
#include "engine/scene/scene_node.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_manager.h"
#include "game/core/game_sounds.h"
#include "game/factory/factory_manager.h"
#include "game/factory/workstation.h"
#include "game/ui/tutorial_manager.h"
#include "game/util/behaviour_extensions.h"

namespace game {
namespace {

// The stage's value serves as an index into its table of names. A value past the end reads as its
// number: with three names, index 2 gives the third name and index 3 gives "3".
std::string StageName(AssemblyLineStage stage) {
    const auto index = static_cast<size_t>(stage);
    const auto& names = engine::EnumNames<AssemblyLineStage>::NAMES;
    return index < names.size() ? std::string(names[index]) : std::to_string(index);
}

void AdvanceTutorial() {
    if (TutorialManager* tutorial = TutorialManager::Instance()) {
        tutorial->ShowNextTutorialStep();
    }
}

}  // namespace

void HomeScreen::Awake() {
    Workstation::OnWorkstationSelected.Subscribe(
        *this, [this](Workstation& workstation) { OnWorkstationSelected(workstation); });
    if (engine::Button* play = _playButton.Get()) {
        play->OnClick.Subscribe(*this, [this] { Play(); });
    }
    if (engine::Button* upgrade = _upgradeSelectedWorkstationButton.Get()) {
        upgrade->OnClick.Subscribe(*this, [this] { TryUpgardeSelectedWokrstation(); });
    }
    // The game manager wakes first and has made the money account by now.
    GameManager* manager = GameManager::Instance();
    if (manager != nullptr && manager->Money() != nullptr) {
        manager->Money()->OnCurrencyAmountChanged.Subscribe(
            *this, [this](int64_t amount) { RefreshUpgradeWorkstationButton(amount); });
    }
    Show();
}

// Both refreshes run on each showing, so a balance or level that changed in the meantime is read
// afresh.
void HomeScreen::Show() {
    Node().SetActive(true);
    RefreshUIState(true);
    RefreshUpgradeWorkstationButton();
}

void HomeScreen::Hide() {
    Node().SetActive(false);
}

void HomeScreen::RefreshUIState(bool buttonState) {
    if (engine::Button* play = _playButton.Get()) {
        BehaviourExtensions::SetActive(*play, buttonState);
    }
    if (engine::Button* upgrade = _upgradeSelectedWorkstationButton.Get()) {
        // Passing true is not enough for this button: with no station selected it stays hidden.
        BehaviourExtensions::SetActive(*upgrade, buttonState && IsAnyWorkstationSelected());
    }
}

bool HomeScreen::IsAnyWorkstationSelected() const {
    // A reference whose station no longer exists counts as no selection.
    return _currentSelectedWorkstation.IsAlive();
}

// Without a live selection the caption and price keep their last text and the button is hidden, so
// stale words are left for the next selection to replace.
void HomeScreen::RefreshUpgradeWorkstationButton() {
    engine::Button* upgrade = _upgradeSelectedWorkstationButton.Get();
    if (const Workstation* selected = _currentSelectedWorkstation.Get()) {
        if (engine::TextLabel* caption = _upgradeSelectedWorkstationButtonText.Get()) {
            caption->SetText("Upgrade " + StageName(selected->WorkstationType()));
        }
        // A station at the top level shows "MAX" and cannot be bought further.
        const bool isMax = selected->IsMaxLevel();
        const int64_t cost = selected->GetUpgradeCost();
        if (engine::TextLabel* price = _upgradeSelectedWorkstationPriceText.Get()) {
            // A cost of 250 reads "-$250".
            price->SetText(isMax ? std::string(MAX_LEVEL_TEXT) : "-$" + std::to_string(cost));
        }
        if (upgrade != nullptr) {
            const GameManager* manager = GameManager::Instance();
            // The button stays visible but cannot be pressed at the top level, when the money
            // falls short, or when there is no game manager to ask.
            upgrade->SetInteractable(!isMax && manager != nullptr && manager->HasEnoughMoney(cost));
        }
    }
    if (upgrade != nullptr) {
        BehaviourExtensions::SetActive(*upgrade, IsAnyWorkstationSelected());
    }
    RebuildPriceLayout();
}

void HomeScreen::RebuildPriceLayout() {
    const engine::TextLabel* price = _upgradeSelectedWorkstationPriceText.Get();
    if (price == nullptr || price->Node().Parent() == nullptr) {
        return;
    }
    // The container fits the new text in this frame, not the next layout pass.
    if (auto* container = price->Node().Parent()->GetComponent<engine::RectTransform>()) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
    }
}

// The new balance is not used: the refresh asks the game manager whether the current cost can be
// met.
void HomeScreen::RefreshUpgradeWorkstationButton(int64_t /*amount*/) {
    RefreshUpgradeWorkstationButton();
}

void HomeScreen::OnWorkstationSelected(Workstation& workstation) {
    if (_currentSelectedWorkstation.Get() == &workstation) {
        // A second tap on the selected station deselects it.
        workstation.Unselect();
        _currentSelectedWorkstation.Reset();
    } else {
        _currentSelectedWorkstation = workstation;
        // Only a new selection moves the tutorial on; deselecting does not.
        AdvanceTutorial();
    }
    RefreshUpgradeWorkstationButton();
}

void HomeScreen::TryUpgardeSelectedWokrstation() {
    Workstation* selected = _currentSelectedWorkstation.Get();
    GameManager* manager = GameManager::Instance();
    if (selected == nullptr || manager == nullptr || selected->IsMaxLevel()) {
        return;
    }
    // The price shown and tested is the price charged, read before the level rises.
    const int64_t cost = selected->GetUpgradeCost();
    // Tested again at the click, so a purchase does not depend on how recently the button was
    // refreshed.
    if (!manager->HasEnoughMoney(cost)) {
        return;
    }
    selected->UpgradeWorkstation();
    GameSounds::Play(GameSounds::UPGRADE);
    manager->SpendMoney(cost);
    RefreshUpgradeWorkstationButton();
    AdvanceTutorial();
}

void HomeScreen::Play() {
    const GameManager* manager = GameManager::Instance();
    // A refused start leaves the selection and the screen as they are.
    if (manager == nullptr || !manager->CanStartGame()) {
        return;
    }
    if (Workstation* selected = _currentSelectedWorkstation.Get()) {
        selected->Unselect();
    }
    // Forgotten as well as unselected, so the next Show starts with the upgrade button hidden.
    _currentSelectedWorkstation.Reset();
    if (FactoryManager* factory = FactoryManager::Instance()) {
        factory->StartNewProduction();
    }
    RefreshUIState(false);
    Hide();
}

}  // namespace game
