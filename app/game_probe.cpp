/*
 * Finds three game components by searching the scene, then follows their fields by name to the
 * screens, buttons and truck. Refresh does the searching and notes each sale's income, while the
 * getters look their objects up afresh on each call and keep nothing. Lookups are chained, so with
 * no manager the home screen, the result panel and their buttons come back null as well.
 */
#include "app/game_probe.h"

#include "app/field_peek.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_manager.h"
#include "game/delivery/crowd_controller.h"
#include "game/delivery/delivery_controller.h"
#include "game/delivery/delivery_truck.h"
#include "game/factory/factory_manager.h"
#include "game/ui/home_screen.h"
#include "game/ui/result_panel.h"

namespace app {
namespace {

// Objects that are missing are searched for again only every this many refreshes: a whole-scene
// walk each frame would cost a large scene more than the game's own work.
constexpr int SEARCH_EVERY = 30;

// A null owner, a null from FieldPeek and an empty reference all give null, so calls can be nested
// without tests in between. The compiler does not check the field names against the game's
// classes: renaming a field there means changing the string here.
template <class T, class C>
T* Referenced(C* owner, std::string_view field) {
    if (owner == nullptr) {
        return nullptr;
    }
    engine::Ref<T>* ref = FieldPeek::Find<engine::Ref<T>>(*owner, field);
    return ref != nullptr ? ref->Get() : nullptr;
}

bool IsShown(const engine::SceneNode* node) {
    return node != nullptr && node->ActiveInHierarchy();
}

}  // namespace

template <class T>
void GameProbe::Find(engine::Ref<T>& ref) {
    // The count is raised after the searches, so the first refresh searches at 0 and later ones at
    // 30, 60 and so on. An object that appears just after a search is found up to 30 refreshes
    // later.
    if (!ref && _refreshes % SEARCH_EVERY == 0) {
        ref = _scene.FindFirst<T>();
    }
}

void GameProbe::Refresh() {
    Find(_manager);
    Find(_factory);
    Find(_crowd);
    ++_refreshes;
    const std::optional<game::GameplayState> state = State();
    // Comparing with the previous refresh reads the income once per sale, not on every frame spent
    // in the state.
    if (state == game::GameplayState::SellingCars && _lastState != state) {
        if (const game::DeliveryTruck* truck = Truck()) {
            _saleIncome = truck->GetTotalIncome();
        }
    }
    // An empty state is stored too, so a manager that reappears while selling counts as a new
    // turn.
    _lastState = state;
}

game::GameManager* GameProbe::Manager() const {
    return _manager.Get();
}

game::FactoryManager* GameProbe::Factory() const {
    return _factory.Get();
}

game::HomeScreen* GameProbe::Home() const {
    return Referenced<game::HomeScreen>(Manager(), "_homeScreen");
}

game::ResultPanel* GameProbe::Panel() const {
    return Referenced<game::ResultPanel>(Manager(), "_resultPanel");
}

game::CrowdController* GameProbe::Crowd() const {
    return _crowd.Get();
}

game::DeliveryTruck* GameProbe::Truck() const {
    const game::DeliveryController* controller =
        Referenced<game::DeliveryController>(Manager(), "_deliveryController");
    return controller != nullptr ? controller->Truck().Get() : nullptr;
}

std::optional<game::GameplayState> GameProbe::State() const {
    if (const game::GameManager* manager = Manager()) {
        return manager->GameplayState();
    }
    return std::nullopt;
}

engine::Button* GameProbe::PlayButton() const {
    return Referenced<engine::Button>(Home(), "_playButton");
}

engine::Button* GameProbe::UpgradeButton() const {
    return Referenced<engine::Button>(Home(), "_upgradeSelectedWorkstationButton");
}

engine::Button* GameProbe::StartDeliveryButton() const {
    return Referenced<engine::Button>(Manager(), "_startDeliveryButton");
}

engine::Button* GameProbe::ContinueButton() const {
    return Referenced<engine::Button>(Panel(), "_continueButton");
}

engine::Button* GameProbe::RestartButton() const {
    return Referenced<engine::Button>(Panel(), "_restartButton");
}

PanelShown GameProbe::Shown() const {
    game::ResultPanel* panel = Panel();
    if (panel == nullptr || !panel->Node().ActiveInHierarchy()) {
        return PanelShown::None;
    }
    const auto* success = Referenced<engine::SceneNode>(panel, "_successUI");
    const auto* fail = Referenced<engine::SceneNode>(panel, "_failUI");
    // The side's root or its button is enough, as either reference may be missing. Success is
    // tested first and wins if both sides show.
    if (IsShown(success) || IsShown(ContinueButton() ? &ContinueButton()->Node() : nullptr)) {
        return PanelShown::Success;
    }
    if (IsShown(fail) || IsShown(RestartButton() ? &RestartButton()->Node() : nullptr)) {
        return PanelShown::Fail;
    }
    return PanelShown::None;
}

bool GameProbe::IsPressable(const engine::Button* button) {
    return button != nullptr && button->IsActiveAndEnabled() &&
           engine::UiSystem::CanBePressed(*button);
}

}  // namespace app
