#include "game/core/game_manager.h"

#include <cstdlib>

#include "game/delivery/citizen.h"
#include "game/delivery/delivery_controller.h"
#include "game/delivery/delivery_route.h"
#include "game/delivery/delivery_truck.h"
#include "game/factory/car.h"
#include "game/ui/home_screen.h"
#include "game/ui/level_panel.h"
#include "game/ui/result_panel.h"
#include "game/util/dollarbills_effect.h"
#include "game/util/emoji_effect.h"
#include "game/util/smoke_explosion.h"

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

GameManager::GameManager(const GameManager& other) : Singleton<GameManager>(other) {}
void GameManager::SetGameplayState(game::GameplayState state, engine::SceneNode* target) {}
void GameManager::StartDelivery() {}
void GameManager::SetStartDeliveryButtonState(bool state) {}
void GameManager::InitDelivery() {}
void GameManager::HideDeliveryTruck() {}
void GameManager::SimulateTraffic() {}
std::vector<engine::Ref<engine::SceneNode>> GameManager::GetProducedCarPath(int carToLoad) {
    return {};
}
void GameManager::LoadCarOnDeliveryTruck(Car& currentCar, int carIndex) {}
int64_t GameManager::GetObstacleAndBoosterCarsPrice(float factor) {
    return {};
}
int GameManager::CalculateCarsCount() const {
    return {};
}
void GameManager::StartSellingCars() {}
void GameManager::ShowDeliverySucceedPanel(int64_t totalIncome) {}
void GameManager::ShowDeliveryFailedPanel() {}
void GameManager::RestartDelivery() {}
void GameManager::ShowHomeScreen() {}
void GameManager::OnTutorialCompleted() {}
bool GameManager::CanStartGame() const {
    return {};
}
bool GameManager::CanUpgardeWorkstations() const {
    return {};
}
engine::Ref<SmokeExplosion> GameManager::GetSmokeExplosionTemplate(bool useFlatSmokeEffect) const {
    return {};
}
engine::Ref<DollarbillsEffect> GameManager::GetDollarbillsEffectTemplate() const {
    return {};
}
engine::Ref<Citizen> GameManager::GetRandomCitizenTemplate() const {
    return {};
}
engine::Ref<EmojiEffect> GameManager::GetRandomEmojiEffect(bool isSuccess) const {
    return {};
}
std::string GameManager::GetAnimationOverrideSet(BodyType carType, AssemblyLineStage stage) const {
    return {};
}
void GameManager::SaveData() {}
void GameManager::AddMoney(int64_t amount) {}
void GameManager::SpendMoney(int64_t amount) {}
bool GameManager::HasEnoughMoney(int64_t amount) const {
    return {};
}
Currency* GameManager::GetCurrencyType(game::CurrencyType type) {
    return {};
}
void GameManager::SetupDeliveryTruckCamera(DeliveryTruck& truck) {}
void GameManager::SetupSellingCarsCamera(engine::SceneNode* target) {}
void GameManager::ShakeTruckCamera() {}
void GameManager::Awake() {}
void GameManager::Start() {}
void GameManager::StartCarsDelivery() {}
void GameManager::SetupCurrentLevel() {}
void GameManager::LevelCompleted() {}
void GameManager::UpdateCurrentLevel() {}
void GameManager::UpdateCamera(engine::SceneNode* target) {}
void GameManager::InitPlayerData() {}
void GameManager::RefreshLevelPanel() {}

}  // namespace game
