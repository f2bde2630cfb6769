// What the app's observers (the trace and the autoplayer) read of the game, found in the live
// scene without creating anything: the managers (looked up among the scene's components, never
// through Instance(), which would make one in a scene without it), the screens, panels, buttons
// and the truck the game manager's authored fields point at, and the income of the sale, taken
// when the state turns to SellingCars (the moment the game fixes it).
//
// Everything may be missing (a small scene, a game whose pieces do nothing yet); callers test
// for null. Refresh once per frame, before reading.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/object.h"
#include "game/core/gameplay_state.h"

namespace engine {
class Button;
class Scene;
class SceneNode;
}  // namespace engine

namespace game {
class CrowdController;
class DeliveryTruck;
class FactoryManager;
class GameManager;
class HomeScreen;
class ResultPanel;
}  // namespace game

namespace app {

enum class PanelShown : uint8_t { None, Success, Fail };

class GameProbe {
public:
    explicit GameProbe(const engine::Scene& scene) : _scene(scene) {}

    void Refresh();

    game::GameManager* Manager() const;
    game::FactoryManager* Factory() const;
    game::HomeScreen* Home() const;
    game::ResultPanel* Panel() const;
    game::DeliveryTruck* Truck() const;
    // The roadside crowd, which knows whether the truck has passed it.
    game::CrowdController* Crowd() const;
    std::optional<game::GameplayState> State() const;

    engine::Button* PlayButton() const;
    engine::Button* UpgradeButton() const;
    engine::Button* StartDeliveryButton() const;
    engine::Button* ContinueButton() const;
    engine::Button* RestartButton() const;

    // Which side of the result panel is open.
    PanelShown Shown() const;
    // The income of the last sale (see the banner), or nothing before the first.
    std::optional<int64_t> SaleIncome() const { return _saleIncome; }

    // Shown and able to take a click now.
    static bool IsPressable(const engine::Button* button);

private:
    template <class T>
    void Find(engine::Ref<T>& ref);

    const engine::Scene& _scene;
    engine::Ref<game::GameManager> _manager;
    engine::Ref<game::FactoryManager> _factory;
    engine::Ref<game::CrowdController> _crowd;
    std::optional<game::GameplayState> _lastState;
    std::optional<int64_t> _saleIncome;
    int _refreshes = 0;
};

}  // namespace app
