// The game-flow manager: the gameplay state of the level, the player's level, money and tutorial
// flag, the templates other objects instantiate, the screens and the virtual cameras. It starts
// the play cycle, switches states as the factory and the truck report progress, sets up each
// level's route, opens the result panel and returns home with the level raised. It loads the
// player record on wake and writes it whole at every save point.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/core/event.h"
#include "engine/scene/routine.h"
#include "engine/ui/button.h"
#include "game/core/currency.h"
#include "game/core/gameplay_state.h"
#include "game/core/money.h"
#include "game/core/singleton.h"
#include "game/factory/assembly_line_stage.h"
#include "game/factory/body_type.h"
#include "game/factory/car_override_animator_controllers.h"

namespace game {

class HomeScreen;
class ResultPanel;
class LevelPanel;
class DeliveryController;
class DeliveryRoute;
class DeliveryTruck;
class Citizen;
class EmojiEffect;
class DollarbillsEffect;
class SmokeExplosion;
class Car;

class GameManager : public Singleton<GameManager> {
public:
    static constexpr std::string_view TYPE_NAME = "GameManager";

    static constexpr int CARS_AMOUNT_PER_LEVEL = 3;
    static constexpr int MAX_CARS_AMOUNT = 7;
    static constexpr std::string_view SAVE_KEY = "player_save";
    // Where an unreadable record is kept aside before the defaults take its place.
    static constexpr std::string_view UNREADABLE_SAVE_KEY = "player_save.unreadable";
    static constexpr std::array<float, 4> CARS_DAMAGE_THRESHOLD{0.0f, 0.5f, 0.75f, 1.0f};
    // Logged on wake when no level route is authored: Play then stays refused.
    static constexpr std::string_view NO_LEVELS_ERROR =
        "GameManager: _levelsTemplates holds no level route; the game cannot start a level";

    // Raised when the player is back home after a delivered level, and on a restarted delivery.
    static inline engine::Event<> OnLevelCompleted;
    static inline engine::Event<> OnLevelRestarted;

    GameManager() = default;
    GameManager(const GameManager& other);

    template <class V>
    void VisitFields(V& v) {
        v("_startDeliveryButton", _startDeliveryButton);
        v("_homeScreen", _homeScreen);
        v("_resultPanel", _resultPanel);
        v("_levelPanel", _levelPanel);
        v("_deliveryController", _deliveryController);
        v("_levelsTemplates", _levelsTemplates);
        v("_citizensTemplates", _citizensTemplates);
        v("_successEmojisTemplates", _successEmojisTemplates);
        v("_failEmojisTemplates", _failEmojisTemplates);
        v("_dollarbillsEffect", _dollarbillsEffect);
        v("_smokeExplosion", _smokeExplosion);
        v("_smokeExplosionFlat", _smokeExplosionFlat);
        v("_homeCamera", _homeCamera);
        v("_assemblyLineCamera", _assemblyLineCamera);
        v("_loadCarsCamera", _loadCarsCamera);
        v("_deliveryTruckCamera", _deliveryTruckCamera);
        v("_sellingCarsCamera", _sellingCarsCamera);
        v("_overrideAnimators", _overrideAnimators);
    }

    // --- state and flow ---
    game::GameplayState GameplayState() const { return _gameplayState; }
    void SetGameplayState(game::GameplayState state, engine::SceneNode* target);
    void StartDelivery();
    void SetStartDeliveryButtonState(bool state);
    void InitDelivery();
    void HideDeliveryTruck();
    void SimulateTraffic();
    std::vector<engine::Ref<engine::SceneNode>> GetProducedCarPath(int carToLoad);
    void LoadCarOnDeliveryTruck(Car& currentCar, int carIndex);
    int64_t GetObstacleAndBoosterCarsPrice(float factor);
    int CalculateCarsCount() const;
    void StartSellingCars();
    void ShowDeliverySucceedPanel(int64_t totalIncome);
    void ShowDeliveryFailedPanel();
    void RestartDelivery();
    void ShowHomeScreen();
    void OnTutorialCompleted();

    // --- gates and queries ---
    // Also false while no level route is authored.
    bool CanStartGame() const;
    bool CanUpgardeWorkstations() const;
    bool IsSellingCars() const { return _gameplayState == GameplayState::SellingCars; }

    // --- templates ---
    engine::Ref<SmokeExplosion> GetSmokeExplosionTemplate(bool useFlatSmokeEffect) const;
    engine::Ref<DollarbillsEffect> GetDollarbillsEffectTemplate() const;
    engine::Ref<Citizen> GetRandomCitizenTemplate() const;
    engine::Ref<EmojiEffect> GetRandomEmojiEffect(bool isSuccess) const;
    // The arm clips that replace a station's authored ones for a car body; empty when none.
    std::string GetAnimationOverrideSet(BodyType carType, AssemblyLineStage stage) const;

    // --- player data and money ---
    void SaveData();
    game::Money* Money() { return _money.get(); }
    int32_t CurrentLevel() const { return _currentLevelNumber; }
    bool HasCompletedTutorial() const { return _hasCompletedTutorial; }
    void AddMoney(int64_t amount);
    void SpendMoney(int64_t amount);
    bool HasEnoughMoney(int64_t amount) const;
    Currency* GetCurrencyType(game::CurrencyType type);

    // --- cameras ---
    void SetupDeliveryTruckCamera(DeliveryTruck& truck);
    void SetupSellingCarsCamera(engine::SceneNode* target);
    void ShakeTruckCamera();

    // The instantiated route of the current level, or none.
    engine::Ref<DeliveryRoute> CurrentRoute() const { return _currentLevel; }

protected:
    void Awake() override;
    void Start() override;

private:
    void StartCarsDelivery();
    void SetupCurrentLevel();
    void LevelCompleted();
    void UpdateCurrentLevel();
    void UpdateCamera(engine::SceneNode* target);
    void InitPlayerData();
    void RefreshLevelPanel();

    engine::Ref<engine::Button> _startDeliveryButton;
    engine::Ref<HomeScreen> _homeScreen;
    engine::Ref<ResultPanel> _resultPanel;
    engine::Ref<LevelPanel> _levelPanel;
    engine::Ref<DeliveryController> _deliveryController;
    std::vector<engine::Ref<DeliveryRoute>> _levelsTemplates;
    std::vector<engine::Ref<Citizen>> _citizensTemplates;
    std::vector<engine::Ref<EmojiEffect>> _successEmojisTemplates;
    std::vector<engine::Ref<EmojiEffect>> _failEmojisTemplates;
    engine::Ref<DollarbillsEffect> _dollarbillsEffect;
    engine::Ref<SmokeExplosion> _smokeExplosion;
    engine::Ref<SmokeExplosion> _smokeExplosionFlat;
    engine::Ref<engine::VirtualCamera> _homeCamera;
    engine::Ref<engine::VirtualCamera> _assemblyLineCamera;
    engine::Ref<engine::VirtualCamera> _loadCarsCamera;
    engine::Ref<engine::VirtualCamera> _deliveryTruckCamera;
    engine::Ref<engine::VirtualCamera> _sellingCarsCamera;
    CarOverrideAnimatorControllers _overrideAnimators;

    game::GameplayState _gameplayState = GameplayState::Home;
    std::unique_ptr<game::Money> _money;
    int32_t _currentLevelNumber = 1;
    bool _hasCompletedTutorial = false;
    engine::Ref<DeliveryRoute> _currentLevel;
    bool _hasLevels = false;
    engine::RoutineHandle _startDeliveryButtonRoutine;
};

// Instantiated once, in the manager's source: the lookup may create a manager, which needs every
// type its fields refer to, and callers should not have to include them all.
extern template class Singleton<GameManager>;

}  // namespace game
