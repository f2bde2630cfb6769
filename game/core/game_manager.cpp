/*
 * Runs one play cycle from home to a delivered level and back, mostly by forwarding to the
 * factory, the delivery controller and the screens, and skipping a step when its object is absent.
 * Waking loads the player record into the money, level and tutorial fields, and SaveData writes
 * those same fields back. InitDelivery builds the route and hands it to the truck, StartDelivery
 * and the start button set the delivery going, the result panel pays the income, and
 * ShowHomeScreen raises the level. The gameplay state ties this together: it picks the live camera
 * and decides whether upgrades are open.
 */
#include "game/core/game_manager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_node.h"
#include "game/core/camera_shake.h"
#include "game/core/game_sounds.h"
#include "game/core/player_preferences.h"
#include "game/core/save_data.h"
#include "game/delivery/citizen.h"
#include "game/delivery/crowd_controller.h"
#include "game/delivery/delivery_controller.h"
#include "game/delivery/delivery_route.h"
#include "game/delivery/delivery_truck.h"
#include "game/factory/car.h"
#include "game/factory/cars_data.h"
#include "game/factory/factory_manager.h"
#include "game/factory/workstation.h"
#include "game/ui/fader.h"
#include "game/ui/home_screen.h"
#include "game/ui/level_panel.h"
#include "game/ui/result_panel.h"
#include "game/ui/tutorial_manager.h"
#include "game/util/behaviour_extensions.h"
#include "game/util/dollarbills_effect.h"
#include "game/util/emoji_effect.h"
#include "game/util/randomizer.h"
#include "game/util/smoke_explosion.h"

namespace game {

// Pairs with the extern declaration in the header. Without this definition, other sources that use
// the singleton could fail to link.
template class Singleton<GameManager>;
namespace {

constexpr int LIVE_CAMERA_PRIORITY = 10;
constexpr int IDLE_CAMERA_PRIORITY = 0;
constexpr int TARGET_FRAME_RATE = 60;
constexpr float TRUCK_SHAKE_INTENSITY = 3.0f;
constexpr float TRUCK_SHAKE_TIME = 0.3f;
constexpr float FADE_OUT_DELAY = 2.0f;
constexpr int DEFAULT_WORKSTATION_LEVEL = 1;

// Follows and looks at `target`, keeping the camera's authored offsets.
void Retarget(engine::VirtualCamera& camera, engine::SceneNode* target) {
    // The offsets and spaces are read back and passed in again because the setters take them
    // together with the target. Only the target changes.
    camera.SetFollow(target, camera.FollowOffset(), camera.FollowSpace());
    camera.SetLookAt(target, camera.LookAtOffset(), camera.LookAtSpace());
}

// The stored record made usable: what could not be read is replaced by the defaults, and
// `problem` says what was wrong (empty when the record was sound).
struct LoadedRecord {
    SaveData data;
    std::string problem;
};

// Never fails: the caller gets a record with a level of at least 1 in any case. Text that does not
// parse gives a fresh record at level 1, while a parsed one keeps its sound fields and has only
// the bad ones replaced.
LoadedRecord ReadRecord(const std::string& text, size_t workstationCount) {
    LoadedRecord loaded;
    std::optional<SaveData> parsed = SaveData::FromJson(text);
    if (!parsed) {
        loaded.data.currentLevel = 1;
        loaded.problem = "it is not a player record";
        return loaded;
    }
    loaded.data = std::move(*parsed);
    // The level is checked before the stations, and each check adds its own text, so one record
    // can report both problems joined by " and ".
    if (loaded.data.currentLevel < 1) {
        loaded.data.currentLevel = 1;
        loaded.problem = "its level is below 1";
    }
    std::vector<int32_t>& levels = loaded.data.workstationLevels;
    // An empty list is a record from before any station was upgraded: every station at 1.
    if (!levels.empty()) {
        // The list must have an entry for each station and no entry below 1. A list longer than
        // the station count passes.
        const bool anyBelowOne =
            std::any_of(levels.begin(), levels.end(), [](int32_t level) { return level < 1; });
        if (levels.size() < workstationCount || anyBelowOne) {
            loaded.problem += loaded.problem.empty() ? "" : " and ";
            loaded.problem += "its workstation levels do not cover every workstation";
            // Raises the low entries first, then pads the end, so upgrades that were readable
            // survive. With 4 stations, a stored {3, 0} becomes {3, 1} here and {3, 1, 1, 1} after
            // the resize. The max in the resize keeps a longer list from being cut.
            for (int32_t& level : levels) {
                level = std::max(level, DEFAULT_WORKSTATION_LEVEL);
            }
            levels.resize(std::max(levels.size(), workstationCount), DEFAULT_WORKSTATION_LEVEL);
        }
    }
    return loaded;
}

}  // namespace

// Copies the authored references, the same set VisitFields lists, and leaves the run-time state at
// its initial values: no money account, level 1, no route, no running routine. A defaulted copy is
// not possible because the money is held by a unique_ptr. A new authored field has to be added
// both here and in VisitFields, or copies will lack it.
GameManager::GameManager(const GameManager& other)
    : Singleton<GameManager>(other),
      _startDeliveryButton(other._startDeliveryButton),
      _homeScreen(other._homeScreen),
      _resultPanel(other._resultPanel),
      _levelPanel(other._levelPanel),
      _deliveryController(other._deliveryController),
      _levelsTemplates(other._levelsTemplates),
      _citizensTemplates(other._citizensTemplates),
      _successEmojisTemplates(other._successEmojisTemplates),
      _failEmojisTemplates(other._failEmojisTemplates),
      _dollarbillsEffect(other._dollarbillsEffect),
      _smokeExplosion(other._smokeExplosion),
      _smokeExplosionFlat(other._smokeExplosionFlat),
      _homeCamera(other._homeCamera),
      _assemblyLineCamera(other._assemblyLineCamera),
      _loadCarsCamera(other._loadCarsCamera),
      _deliveryTruckCamera(other._deliveryTruckCamera),
      _sellingCarsCamera(other._sellingCarsCamera),
      _overrideAnimators(other._overrideAnimators) {}

// --- start-up ---

void GameManager::Awake() {
    // The base call comes first because the check below needs the instance to be settled. A
    // duplicate leaves before it loads the record or subscribes to the button, so its money stays
    // null.
    Singleton<GameManager>::Awake();
    if (Instance() != this) {
        return;  // a duplicate: its object is on its way out
    }
    engine::Screen::SetTargetFrameRate(TARGET_FRAME_RATE);
    engine::Screen::SetSleepTimeout(engine::Screen::NEVER_SLEEP);
    // Worked out once and kept for CanStartGame. One live route is enough, so the list may still
    // hold dead entries.
    _hasLevels =
        std::any_of(_levelsTemplates.begin(), _levelsTemplates.end(),
                    [](const engine::Ref<DeliveryRoute>& route) { return route.IsAlive(); });
    if (!_hasLevels) {
        engine::Log::Error(NO_LEVELS_ERROR);
    }
    InitPlayerData();
    GameSounds::Attach(*this);
    if (engine::Button* button = _startDeliveryButton.Get()) {
        button->OnClick.Subscribe(*this, [this] { StartCarsDelivery(); });
        SetStartDeliveryButtonState(false);
    }
}

// Makes the home camera live. The null target is fine because UpdateCamera reads the target only
// while assembling.
void GameManager::Start() {
    _gameplayState = GameplayState::Home;
    UpdateCamera(nullptr);
}

// --- state and flow ---

void GameManager::SetGameplayState(game::GameplayState state, engine::SceneNode* target) {
    // Stored before the call, since UpdateCamera takes the state from the field and not from an
    // argument.
    _gameplayState = state;
    UpdateCamera(target);
}

// The state and camera switch even without a controller; only the button routine depends on it.
void GameManager::StartDelivery() {
    SetGameplayState(GameplayState::DeliveryCars, nullptr);
    DeliveryController* controller = _deliveryController.Get();
    if (controller == nullptr) {
        return;
    }
    // Stops the routine of an earlier start, so that two of them never drive the same button.
    StopRoutine(_startDeliveryButtonRoutine);
    _startDeliveryButtonRoutine = StartRoutine(controller->SetStartDeliveryButtonStateRoutine());
}

void GameManager::SetStartDeliveryButtonState(bool state) {
    if (engine::Button* button = _startDeliveryButton.Get()) {
        BehaviourExtensions::SetActive(*button, state);
    }
}

// The click handler of the start button. The button is hidden at once, so one delivery is not
// started twice by a second tap. Until the tutorial is completed, the hint on show is then
// exchanged for the swipe one.
void GameManager::StartCarsDelivery() {
    if (DeliveryController* controller = _deliveryController.Get()) {
        controller->StartCarsDelivery();
    }
    SetStartDeliveryButtonState(false);
    if (_hasCompletedTutorial) {
        return;
    }
    if (TutorialManager* tutorial = TutorialManager::Instance()) {
        tutorial->HideTutorial();
        tutorial->ShowSwipeTutorial();
    }
}

// The route has to be instantiated first, because the truck is set up on it. If no route results,
// the truck is left alone.
void GameManager::InitDelivery() {
    SetupCurrentLevel();
    DeliveryController* controller = _deliveryController.Get();
    DeliveryRoute* route = _currentLevel.Get();
    if (controller != nullptr && route != nullptr) {
        controller->InitDeliveryTruck(*route);
    }
}

void GameManager::SetupCurrentLevel() {
    if (DeliveryRoute* previous = _currentLevel.Get()) {
        GetScene()->Destroy(previous->Node());
    }
    // Cleared before the ways out below, so that an empty list or a dead template leaves no
    // reference to the old route.
    _currentLevel.Reset();
    if (_levelsTemplates.empty()) {
        return;
    }
    const int count = static_cast<int>(_levelsTemplates.size());
    // Levels count from 1 and wrap around the list: with 3 routes, level 3 gives index 2, level 4
    // gives 0 and level 5 gives 1. Adding count before the second remainder keeps the index in
    // range for a number below 1 too, as C++ remainders take the sign of the dividend: level 0
    // gives -1, then 2.
    const int index = ((_currentLevelNumber - 1) % count + count) % count;
    if (const DeliveryRoute* level = _levelsTemplates[static_cast<size_t>(index)].Get()) {
        _currentLevel = GetScene()->Instantiate(*level);
    }
    // Follows the route's creation. It also runs when the chosen template was dead, but not when
    // the list is empty.
    if (FactoryManager* factory = FactoryManager::Instance()) {
        factory->InitCrowd();
    }
}

void GameManager::HideDeliveryTruck() {
    if (DeliveryController* controller = _deliveryController.Get()) {
        controller->HideTruck();
    }
}

void GameManager::SimulateTraffic() {
    if (DeliveryController* controller = _deliveryController.Get()) {
        controller->SimulateTraffic();
    }
}

std::vector<engine::Ref<engine::SceneNode>> GameManager::GetProducedCarPath(int carToLoad) {
    if (DeliveryController* controller = _deliveryController.Get()) {
        return controller->GetProducedCarPath(carToLoad);
    }
    return {};
}

void GameManager::LoadCarOnDeliveryTruck(Car& currentCar, int carIndex) {
    if (DeliveryController* controller = _deliveryController.Get()) {
        controller->LoadProducedCar(currentCar, carIndex);
    }
}

int64_t GameManager::GetObstacleAndBoosterCarsPrice(float factor) {
    if (DeliveryController* controller = _deliveryController.Get()) {
        return controller->GetObstacleAndBoosterCarsPrice(factor);
    }
    return 0;
}

// Two more cars for each of the first two levels gained, then flat: level 1 gives 3, level 2 gives
// 5, and level 3 and above give 7, which is also the cap.
int GameManager::CalculateCarsCount() const {
    const int levelsAfterFirst = std::max(0, _currentLevelNumber - 1);
    return std::min(CARS_AMOUNT_PER_LEVEL + 2 * std::min(2, levelsAfterFirst), MAX_CARS_AMOUNT);
}

void GameManager::StartSellingCars() {
    SetGameplayState(GameplayState::SellingCars, nullptr);
}

// No money moves here. The panel gets a callback holding the amount by value, and the income is
// added, and saved, when the panel calls it.
void GameManager::ShowDeliverySucceedPanel(int64_t totalIncome) {
    ResultPanel* panel = _resultPanel.Get();
    if (panel == nullptr) {
        return;
    }
    // The income arrives after the panel may have been closed; only a live manager takes it.
    panel->ShowSuccess(totalIncome, [self = engine::Ref<GameManager>(this), totalIncome] {
        if (GameManager* manager = self.Get()) {
            manager->AddMoney(totalIncome);
        }
    });
}

void GameManager::ShowDeliveryFailedPanel() {
    if (ResultPanel* panel = _resultPanel.Get()) {
        panel->ShowFail();
    }
}

// Replays the same level: the level number and the route are kept. Listeners are told last, after
// the crowd and the controller have been reset.
void GameManager::RestartDelivery() {
    if (FactoryManager* factory = FactoryManager::Instance()) {
        factory->ResetCrowd();
    }
    if (DeliveryController* controller = _deliveryController.Get()) {
        controller->RestartDelivery();
    }
    if (OnLevelRestarted.HasSubscribers()) {
        OnLevelRestarted.Raise();
    }
}

// The order matters. The factory is reset first, then the level is raised and saved, so the stored
// record already names the next level before the home screen opens: after level 4 it says 5. The
// completion event comes last, when the state is Home again.
void GameManager::ShowHomeScreen() {
    if (FactoryManager* factory = FactoryManager::Instance()) {
        factory->ResetFactory();
    }
    UpdateCurrentLevel();
    SetGameplayState(GameplayState::Home, nullptr);
    if (HomeScreen* home = _homeScreen.Get()) {
        home->Show();
    }
    if (TutorialManager* tutorial = TutorialManager::Instance()) {
        tutorial->ShowNextTutorialStep();
    }
    if (Fader* fader = Fader::Instance()) {
        fader->FadeOut(FADE_OUT_DELAY);
    }
    LevelCompleted();
}

// Listeners that read CurrentLevel() here get the next level, not the one just delivered.
void GameManager::LevelCompleted() {
    if (FactoryManager* factory = FactoryManager::Instance()) {
        factory->ClearCrowd();
    }
    if (OnLevelCompleted.HasSubscribers()) {
        OnLevelCompleted.Raise();
    }
}

void GameManager::UpdateCurrentLevel() {
    // Must come before SaveData, which writes this number.
    ++_currentLevelNumber;
    RefreshLevelPanel();
    SaveData();
}

void GameManager::OnTutorialCompleted() {
    // From here on both gates below stop asking the tutorial manager. Saving at once keeps the
    // tutorial from returning in the next session.
    _hasCompletedTutorial = true;
    SaveData();
}

// --- gates ---

bool GameManager::CanStartGame() const {
    // Comes before the tutorial check, so a player who has finished the tutorial is refused too
    // when there is no route. During the tutorial its manager decides, and without one the answer
    // is no.
    if (!_hasLevels) {
        return false;
    }
    if (_hasCompletedTutorial) {
        return true;
    }
    const TutorialManager* tutorial = TutorialManager::Instance();
    return tutorial != nullptr && tutorial->CanStartGame();
}

bool GameManager::CanUpgardeWorkstations() const {
    // After the tutorial, upgrades are open only at home. During it the tutorial manager alone
    // decides, and the gameplay state is not looked at.
    if (_hasCompletedTutorial) {
        return _gameplayState == GameplayState::Home;
    }
    const TutorialManager* tutorial = TutorialManager::Instance();
    return tutorial != nullptr && tutorial->CanUpgardeWorkstation();
}

// --- templates ---

engine::Ref<SmokeExplosion> GameManager::GetSmokeExplosionTemplate(bool useFlatSmokeEffect) const {
    return useFlatSmokeEffect ? _smokeExplosionFlat : _smokeExplosion;
}

engine::Ref<DollarbillsEffect> GameManager::GetDollarbillsEffectTemplate() const {
    return _dollarbillsEffect;
}

engine::Ref<Citizen> GameManager::GetRandomCitizenTemplate() const {
    return Randomizer::GetRandomElement(_citizensTemplates);
}

engine::Ref<EmojiEffect> GameManager::GetRandomEmojiEffect(bool isSuccess) const {
    return Randomizer::GetRandomElement(isSuccess ? _successEmojisTemplates : _failEmojisTemplates);
}

// Looks up the stage first, then the body within it; a miss at either step gives an empty string.
// It uses find because operator[] would insert missing keys and cannot be called on a const map.
std::string GameManager::GetAnimationOverrideSet(BodyType carType, AssemblyLineStage stage) const {
    const auto byStage = _overrideAnimators.find(stage);
    if (byStage == _overrideAnimators.end()) {
        return {};
    }
    const auto byBody = byStage->second.find(carType);
    return byBody == byStage->second.end() ? std::string() : byBody->second;
}

// --- player data and money ---

void GameManager::InitPlayerData() {
    engine::Preferences& store = PlayerPreferences::Store();
    FactoryManager* factory = FactoryManager::Instance();
    const std::optional<std::string> stored = store.GetString(SAVE_KEY);
    if (stored) {
        // Without a factory the count is 0, so the length check in ReadRecord cannot fail and only
        // levels below 1 are reported.
        const size_t workstationCount = factory != nullptr ? factory->Workstations().size() : 0;
        LoadedRecord loaded = ReadRecord(*stored, workstationCount);
        if (!loaded.problem.empty()) {
            // Kept aside first: the next save point overwrites the record.
            store.SetString(UNREADABLE_SAVE_KEY, *stored);
            engine::Log::Warning("GameManager: the stored player record cannot be used fully (" +
                                 loaded.problem + "); it is kept under \"" +
                                 std::string(UNREADABLE_SAVE_KEY) +
                                 "\" and the defaults replace what is missing");
        }
        // The type is written game::Money because inside this class plain Money names the
        // accessor.
        _money = std::make_unique<game::Money>(loaded.data.moneyAmount);
        _currentLevelNumber = loaded.data.currentLevel;
        _hasCompletedTutorial = loaded.data.hasFinishedTutorial;
        if (factory != nullptr) {
            // The pointer leads into a local record, so it is valid only during this call. A null
            // pointer, passed further down, tells the factory that no record is stored.
            factory->InitWorkstationData(&loaded.data.workstationLevels);
        }
    } else {
        _money = std::make_unique<game::Money>(0);
        _currentLevelNumber = 1;
        if (factory != nullptr) {
            factory->InitWorkstationData(nullptr);
        }
        _hasCompletedTutorial = false;
    }
    // Last, once both branches have set the level number.
    RefreshLevelPanel();
}

// Builds the whole record from the current fields each time, so no caller has to say what changed.
// Changes to the money, level or tutorial flag must be made before this call.
void GameManager::SaveData() {
    const FactoryManager* factory = FactoryManager::Instance();
    const game::SaveData record(
        _currentLevelNumber, _money ? _money->CurrencyAmount() : 0,
        factory != nullptr ? factory->GetWorkstationLevels() : std::vector<int32_t>{},
        _hasCompletedTutorial);
    PlayerPreferences::Store().SetString(SAVE_KEY, record.ToJson());
}

void GameManager::RefreshLevelPanel() {
    if (LevelPanel* panel = _levelPanel.Get()) {
        panel->RefreshLevelText();
    }
}

void GameManager::AddMoney(int64_t amount) {
    // The account exists only after InitPlayerData has run, so before that both adding and
    // spending do nothing and save nothing.
    if (!_money) {
        return;
    }
    _money->AddCurrency(amount);
    SaveData();
}

void GameManager::SpendMoney(int64_t amount) {
    if (!_money) {
        return;
    }
    // A refused spending still saves: every spending attempt is a save point.
    (void)_money->SpendCurrency(amount);
    SaveData();
}

bool GameManager::HasEnoughMoney(int64_t amount) const {
    return _money && _money->HasEnoughCurrency(amount);
}

// The manager keeps ownership of the account. The result is null for another type and before the
// player data is loaded.
Currency* GameManager::GetCurrencyType(game::CurrencyType type) {
    return type == CurrencyType::Money ? _money.get() : nullptr;
}

// --- cameras ---

void GameManager::UpdateCamera(engine::SceneNode* target) {
    // The gameplay state is used as an index into this array, so the order here must match the
    // values of the enumerators. Reordering either one alone would bring up the wrong camera.
    const std::array<engine::VirtualCamera*, 5> cameras{
        _homeCamera.Get(), _assemblyLineCamera.Get(), _loadCarsCamera.Get(),
        _deliveryTruckCamera.Get(), _sellingCarsCamera.Get()};
    const auto live = static_cast<size_t>(_gameplayState);
    // A state with no camera of its own leaves the priorities as they were, so the previous camera
    // stays live.
    if (live >= cameras.size()) {
        return;
    }
    // Sets the losers as well as the winner, so at most one of these cameras holds the high
    // priority. An unassigned camera is skipped.
    for (size_t i = 0; i < cameras.size(); ++i) {
        if (cameras[i] != nullptr) {
            cameras[i]->SetPriority(i == live ? LIVE_CAMERA_PRIORITY : IDLE_CAMERA_PRIORITY);
        }
    }
    // Only the assembly camera takes its target from the state change. The truck and selling
    // cameras are aimed by their own setup methods below, which leave the priorities alone, so
    // they can be aimed before they go live.
    if (_gameplayState == GameplayState::Assembling && cameras[live] != nullptr) {
        Retarget(*cameras[live], target);
    }
}

void GameManager::SetupDeliveryTruckCamera(DeliveryTruck& truck) {
    if (engine::VirtualCamera* camera = _deliveryTruckCamera.Get()) {
        Retarget(*camera, &truck.Node());
    }
}

void GameManager::SetupSellingCarsCamera(engine::SceneNode* target) {
    if (engine::VirtualCamera* camera = _sellingCarsCamera.Get()) {
        Retarget(*camera, target);
    }
}

void GameManager::ShakeTruckCamera() {
    engine::VirtualCamera* camera = _deliveryTruckCamera.Get();
    if (camera == nullptr) {
        return;
    }
    // The shake component has to sit on the truck camera's own node; otherwise the call has no
    // effect.
    if (CameraShake* shake = camera->Node().GetComponent<CameraShake>()) {
        shake->ShakeCamera(TRUCK_SHAKE_INTENSITY, TRUCK_SHAKE_TIME);
    }
}

}  // namespace game
