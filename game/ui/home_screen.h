// The screen between levels: Play, and the upgrade of the workstation the player tapped, with its
// caption, its level, its price (or "MAX") and whether the player can afford it. The upgrade card
// has three authored looks: affordable, too dear (greyed, the price in the danger colour) and at
// the top level (no coin, "MAX"). The card pops in by its own tween animation whenever a station
// is newly selected.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_node.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/ui/upgrade_card_look.h"

namespace game {

// A forward declaration is enough for the references held and returned here; code that works with
// the workstation itself has to include its class.
class Workstation;

class HomeScreen : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "HomeScreen";
    static constexpr std::string_view MAX_LEVEL_TEXT = "MAX";

    template <class V>
    void VisitFields(V& v) {
        v("_playButton", _playButton);
        v("_upgradeSelectedWorkstationButton", _upgradeSelectedWorkstationButton);
        v("_upgradeSelectedWorkstationButtonText", _upgradeSelectedWorkstationButtonText);
        v("_upgradeSelectedWorkstationPriceText", _upgradeSelectedWorkstationPriceText);
        v("_selectedWorkstationLevelText", _selectedWorkstationLevelText);
        v("_upgradePriceCoin", _upgradePriceCoin);
        v("_affordableLook", _affordableLook);
        v("_unaffordableLook", _unaffordableLook);
        v("_maxLook", _maxLook);
    }

    void Show();
    void Hide();
    // Returns the reference by value, so a caller cannot change the selection through it. Test the
    // result before use, since this getter makes no check that a workstation is selected.
    engine::Ref<Workstation> SelectedWorkstation() const { return _currentSelectedWorkstation; }

protected:
    void Awake() override;

private:
    void RefreshUIState(bool buttonState);
    bool IsAnyWorkstationSelected() const;
    void RefreshUpgradeWorkstationButton();
    void RefreshUpgradeWorkstationButton(int64_t amount);
    void OnWorkstationSelected(Workstation& workstation);
    void TryUpgardeSelectedWokrstation();
    void Play();
    void RebuildPriceLayout();
    void ShowUpgradeLook(const UpgradeCardLook& look, bool isMax);
    void PopUpgradeCard();

    engine::Ref<engine::Button> _playButton;
    engine::Ref<engine::Button> _upgradeSelectedWorkstationButton;
    engine::Ref<engine::TextLabel> _upgradeSelectedWorkstationButtonText;
    engine::Ref<engine::TextLabel> _upgradeSelectedWorkstationPriceText;
    engine::Ref<engine::TextLabel> _selectedWorkstationLevelText;
    engine::Ref<engine::SceneNode> _upgradePriceCoin;
    UpgradeCardLook _affordableLook;
    UpgradeCardLook _unaffordableLook;
    UpgradeCardLook _maxLook;
    engine::Ref<Workstation> _currentSelectedWorkstation;
};

}  // namespace game
