// --trace: one line per gameplay event on the output, so that a run can be read and checked:
//
//   t=0.017 state Home              the gameplay state, when first seen and on every change
//   t=0.017 level 1                 the current level, likewise
//   t=0.017 money 0                 the money, when the account is first seen and on every
//                                   change the account reports (OnCurrencyAmountChanged)
//   t=3.200 save {"currentLevel":…} the stored record, whenever the text on disk changes (what
//                                   was stored before the run is not printed)
//   t=41.350 damage 0.25            the truck's damage, on every change (a hit raises it, a
//                                   checkpoint lowers it, below zero when there is nothing
//                                   to repair)
//   t=44.100 crowd passed           the truck passing the roadside crowd, once per drive
//   t=55.000 panel success 918      the result panel opening (with the sale's income), or
//   t=55.000 panel fail             "fail"; "panel hidden" when it closes
//   t=1.517 tap 540 300             every touch, when it ends, in reference pixels: "tap x y",
//   t=2.000 hold 540 300 1.2        "hold x y seconds", "swipe x y to x y seconds"
//
// t is the unscaled game time after the frame in which the event was seen, in seconds. The state,
// level, panel and damage are polled after each frame (what has no event); money changes are
// printed as the account raises them.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/touch_event.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/core/gameplay_state.h"

namespace engine {
class Time;
}

namespace game {
class GameManager;
class Money;
}  // namespace game

namespace app {

class GameProbe;
enum class PanelShown : uint8_t;

class GameplayTrace {
public:
    using SaveReader = std::function<std::optional<std::string>()>;

    GameplayTrace(std::ostream& out, const engine::Time& time, SaveReader storedSave)
        : _out(out), _time(time), _storedSave(std::move(storedSave)) {}
    GameplayTrace(const GameplayTrace&) = delete;
    GameplayTrace& operator=(const GameplayTrace&) = delete;
    ~GameplayTrace();

    // After each frame: what changed, and the touches that ended in it.
    void Observe(const GameProbe& probe, const std::vector<TouchEvent>& touches);

    // "t=12.350 " for the time now.
    std::string Stamp() const;

private:
    void WatchMoney(game::GameManager* manager);
    void StopWatchingMoney();
    void ObserveState(const GameProbe& probe);
    void ObservePanel(const GameProbe& probe);
    void ObserveDamage(const GameProbe& probe);
    void ObserveCrowd(const GameProbe& probe);
    void ObserveSave();
    void Print(const std::string& what);

    std::ostream& _out;
    const engine::Time& _time;
    SaveReader _storedSave;
    engine::Ref<game::GameManager> _moneyOwner;
    game::Money* _money = nullptr;
    engine::SubscriptionId _moneySubscription = 0;
    std::optional<game::GameplayState> _state;
    std::optional<int32_t> _level;
    std::optional<PanelShown> _panel;
    std::optional<float> _damage;
    bool _crowdPassed = false;
    std::optional<std::string> _save;
    bool _saveRead = false;
};

}  // namespace app
