/*
 * Prints what happens in the game by comparing each frame with the values remembered from the one
 * before. Observe runs the checks in a fixed order, which is also the order of the lines it
 * prints, with touches last. Money differs: once its account is found, a subscription prints each
 * change as it is raised.
 */
#include "app/gameplay_trace.h"

#include <ostream>

#include "app/game_probe.h"
#include "app/text_format.h"
#include "engine/core/time.h"
#include "engine/data/field_traits.h"
#include "game/core/game_manager.h"
#include "game/delivery/crowd_controller.h"
#include "game/delivery/delivery_truck.h"

namespace app {
namespace {

std::string PointText(glm::dvec2 point) {
    return TextFormat::Decimal(point.x, 1) + " " + TextFormat::Decimal(point.y, 1);
}

std::string TouchText(const TouchEvent& touch) {
    const std::string seconds = TextFormat::Decimal(touch.seconds, 3);
    switch (touch.kind) {
        case TouchKind::Hold:
            return "hold " + PointText(touch.from) + " " + seconds;
        case TouchKind::Swipe:
            return "swipe " + PointText(touch.from) + " to " + PointText(touch.to) + " " + seconds;
        // The tap kinds all print alike, with the starting point and no duration.
        case TouchKind::Tap:
        case TouchKind::TapObject:
        case TouchKind::TapButton:
            break;
    }
    return "tap " + PointText(touch.from);
}

std::string PanelText(PanelShown shown, const GameProbe& probe) {
    switch (shown) {
        case PanelShown::Success:
            return "panel success " + std::to_string(probe.SaleIncome().value_or(0));
        case PanelShown::Fail:
            return "panel fail";
        case PanelShown::None:
            break;
    }
    return "panel hidden";
}

}  // namespace

// The money handler captures this object, so the subscription must end before the object does.
GameplayTrace::~GameplayTrace() {
    StopWatchingMoney();
}

std::string GameplayTrace::Stamp() const {
    return "t=" + TextFormat::Seconds(_time.UnscaledTimeSinceStart()) + " ";
}

void GameplayTrace::Print(const std::string& what) {
    _out << Stamp() << what << "\n";
}

void GameplayTrace::Observe(const GameProbe& probe, const std::vector<TouchEvent>& touches) {
    ObserveState(probe);
    WatchMoney(probe.Manager());
    ObservePanel(probe);
    ObserveDamage(probe);
    ObserveCrowd(probe);
    ObserveSave();
    for (const TouchEvent& touch : touches) {
        Print(TouchText(touch));
    }
    // Lines printed by the money handler between two calls are flushed here as well.
    _out << std::flush;
}

void GameplayTrace::WatchMoney(game::GameManager* manager) {
    game::Money* money = manager != nullptr ? manager->Money() : nullptr;
    // Both are compared because another manager's account could sit at the same address as the old
    // one.
    if (money == _money && _moneyOwner.Get() == manager) {
        return;
    }
    StopWatchingMoney();
    if (money == nullptr) {
        return;
    }
    _moneyOwner = manager;
    _money = money;
    _moneySubscription = money->OnCurrencyAmountChanged.Subscribe(
        *manager, [this](int64_t amount) { Print("money " + std::to_string(amount)); });
    // The subscription reports only later changes, so the opening balance is printed here.
    Print("money " + std::to_string(money->CurrencyAmount()));
}

void GameplayTrace::StopWatchingMoney() {
    // The account lives as long as its manager: unsubscribe only while both are there.
    game::GameManager* owner = _moneyOwner.Get();
    // The address is compared before anything is called through _money, so a pointer to a replaced
    // account is never followed.
    if (owner != nullptr && _money != nullptr && owner->Money() == _money) {
        _money->OnCurrencyAmountChanged.Unsubscribe(_moneySubscription);
    }
    _moneyOwner.Reset();
    _money = nullptr;
}

void GameplayTrace::ObserveState(const GameProbe& probe) {
    const std::optional<game::GameplayState> state = probe.State();
    if (state && state != _state) {
        const auto& names = engine::EnumNames<game::GameplayState>::NAMES;
        const auto index = static_cast<size_t>(*state);
        // A value beyond the name table prints as its number.
        Print("state " + (index < names.size() ? std::string(names[index])
                                               : std::to_string(static_cast<int>(*state))));
    }
    // Stored even when empty: if the manager goes away and returns in the same state, that state
    // prints again. The level is kept instead, and prints only if it differs.
    _state = state;
    if (const game::GameManager* manager = probe.Manager()) {
        if (manager->CurrentLevel() != _level) {
            _level = manager->CurrentLevel();
            Print("level " + std::to_string(*_level));
        }
    }
}

void GameplayTrace::ObservePanel(const GameProbe& probe) {
    const PanelShown shown = probe.Shown();
    // A panel that is hidden at first sight prints nothing, but one already open does. Going from
    // success straight to fail prints "panel fail" with no "panel hidden" between.
    if (_panel != shown && (_panel || shown != PanelShown::None)) {
        Print(PanelText(shown, probe));
    }
    _panel = shown;
}

void GameplayTrace::ObserveDamage(const GameProbe& probe) {
    const game::DeliveryTruck* truck = probe.Truck();
    if (truck == nullptr) {
        return;
    }
    if (truck->Damage() != _damage) {
        // The first value seen is only remembered: a truck first seen at 0 and then at 0.25 prints
        // one line, for 0.25. While there is no truck the old value stays for the next comparison.
        if (_damage) {
            Print("damage " + TextFormat::Decimal(truck->Damage(), 3));
        }
        _damage = truck->Damage();
    }
}

void GameplayTrace::ObserveCrowd(const GameProbe& probe) {
    // The crowd forgets the truck when a delivery starts again, so every drive prints its pass.
    const game::CrowdController* crowd = probe.Crowd();
    const bool passed = crowd != nullptr && crowd->HasPassedCrowdCheckpoint();
    // Prints only on the turn from false to true. A missing crowd counts as not passed, which
    // readies the next line.
    if (passed && !_crowdPassed) {
        Print("crowd passed");
    }
    _crowdPassed = passed;
}

void GameplayTrace::ObserveSave() {
    // What was stored before the run is no save of it: only changes are printed.
    std::optional<std::string> text = _storedSave ? _storedSave() : std::nullopt;
    // If the first read finds no save, the first one written later still prints, because _saveRead
    // marks that a read took place, not that it found text.
    if (_saveRead && text && text != _save) {
        Print("save " + *text);
    }
    _saveRead = true;
    _save = std::move(text);
}

}  // namespace app
