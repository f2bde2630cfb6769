/*
 * Runs production from the raw chassis to cars loaded on the truck. A new production resets the
 * line and sends in the chassis; the body, wheels and engine calls then advance the current car's
 * stage and add to its price, and the stage selects the path of the next ride. Once the engine is
 * in, the car is copied into a batch, and a routine sends the batch off at intervals. The
 * transport flag and the stored ride tweens tell the part buttons whether the line is busy and
 * where the car waits.
 */
#include "game/factory/factory_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/work_owner.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tweens.h"
#include "game/core/game_manager.h"
#include "game/core/game_sounds.h"
#include "game/delivery/crowd_controller.h"
#include "game/factory/car.h"
#include "game/factory/cars_data.h"
#include "game/factory/workstation.h"
#include "game/ui/tutorial_manager.h"
#include "game/util/behaviour_extensions.h"
#include "game/util/price_rounding.h"

namespace game {

// Explicit instantiation: the singleton's members for this class are generated in this translation
// unit.
template class Singleton<FactoryManager>;
namespace {

// Facing along the first stretch of a path; the identity when the path has no direction.
engine::Quat LookAlong(const std::vector<engine::Vec3>& path) {
    if (path.size() < 2 || path[1] == path[0]) {
        return engine::QUAT_IDENTITY;
    }
    return engine::LookRotation(path[1] - path[0], engine::VEC3_UP);
}

}  // namespace

void FactoryManager::Awake() {
    Singleton<FactoryManager>::Awake();
    // The base Awake has to run first, since this test reads its result. A manager that is not the
    // instance leaves before subscribing, so one selection is not handled twice.
    if (Instance() != this) {
        return;
    }
    Workstation::OnWorkstationSelected.Subscribe(
        *this, [this](Workstation& selected) { RefreshWorkstations(selected); });
    // The chassis stays hidden until PlaceRawChassis shows it.
    if (_rawMaterial) {
        _rawMaterial->SetActive(false);
    }
}

// Keeps the selection single. Stations are compared by address, so the one just selected is left
// alone.
void FactoryManager::RefreshWorkstations(Workstation& selectedWorkstation) {
    for (const engine::Ref<Workstation>& station : _workstations) {
        if (station && station.Get() != &selectedWorkstation) {
            station->Unselect();
        }
    }
}

bool FactoryManager::CanAssemblyPart() const {
    if (_isTransporting) {
        return false;
    }
    // Empty station slots count as idle, and a line without stations is free.
    return std::none_of(
        _workstations.begin(), _workstations.end(),
        [](const engine::Ref<Workstation>& station) { return station && station->IsWorking(); });
}

bool FactoryManager::IsCarWaitingAt(AssemblyLineStage stage) const {
    if (stage == AssemblyLineStage::Body) {
        // The body station waits for the chassis, not for a car. MountBody hides the chassis,
        // which closes this station again until the next production.
        return _rawMaterial && _rawMaterial->ActiveSelf() && !_chassisRide->IsActive();
    }
    const Car* car = _currentCar.Get();
    if (car == nullptr || _carTransport->IsActive() || stage == AssemblyLineStage::Warehouse) {
        return false;
    }
    // A car's stage names the last station it finished, so it waits at the station one above. This
    // relies on the enum values following the order of the line: a car at stage Body waits at
    // Wheels.
    return static_cast<int>(car->CurrentAssemblyLineStage()) == static_cast<int>(stage) - 1;
}

void FactoryManager::StartNewProduction() {
    // Called from the home screen's Play: the ride and the delayed set-up are this manager's.
    const engine::WorkOwner::Scope owner(*this);
    GameManager* gameManager = GameManager::Instance();
    if (gameManager == nullptr) {
        return;
    }
    gameManager->HideDeliveryTruck();
    // Clears the stations and the price of the previous car before the new chassis appears.
    ResetFactory();
    // Copied on purpose of lifetime: StagePath returns a temporary, and the reference from Path()
    // would dangle after this statement.
    const std::vector<engine::Vec3> path = StagePath(AssemblyLineStage::Warehouse).Path();
    PlaceRawChassis(path);
    gameManager->SetGameplayState(GameplayState::Assembling, _rawMaterial.Get());
    if (TutorialManager* tutorial = TutorialManager::Instance()) {
        tutorial->ShowTutorial();
    }
    if (_rawMaterial && !path.empty()) {
        GameSounds::Play(GameSounds::RIDE);
        // IsCarWaitingAt reads this tween, so the body station opens when the ride is over.
        _chassisRide = BehaviourExtensions::DoPath(*_rawMaterial, path, LINE_SPEED);
    }
    // A call still pending from an earlier start would otherwise set up the delivery a second
    // time.
    _initDeliveryCall->Kill();
    _initDeliveryCall = engine::Tweens::DelayedCall(
        INIT_DELIVERY_DELAY,
        [this] {
            // Looked up again because the game manager may have gone during the delay.
            GameManager* game = GameManager::Instance();
            if (game == nullptr) {
                return;
            }
            game->InitDelivery();
            // Undoes the hiding done by ResetFactory.
            if (_hideInOrtographic) {
                _hideInOrtographic->SetActive(true);
            }
        },
        true);
    gameManager->SaveData();
}

void FactoryManager::PlaceRawChassis(const std::vector<engine::Vec3>& path) {
    if (!_rawMaterial) {
        return;
    }
    if (!path.empty()) {
        _rawMaterial->SetPositionAndRotation(path[0], LookAlong(path));
    }
    // Shown even without a path. The chassis then stays where it is, and since no ride starts, the
    // body can be mounted at once.
    _rawMaterial->SetActive(true);
}

void FactoryManager::ResetFactory() {
    if (_hideInOrtographic) {
        _hideInOrtographic->SetActive(false);
    }
    for (const engine::Ref<Workstation>& station : _workstations) {
        if (station) {
            station->ResetWorkstation();
        }
    }
    // The mount calls only add to or multiply the price, so it has to start from zero.
    _currentCarPrice = 0;
}

void FactoryManager::MountBody(int bodyIndex) {
    engine::Scene* scene = GetScene();
    if (!_carsData || scene == nullptr) {
        return;
    }
    // The index is cast unchecked; a value that is no known body is simply not found in the lookup
    // below.
    const auto bodyType = static_cast<BodyType>(bodyIndex);
    const auto body = _carsData->availableBodies.find(bodyType);
    // Tested before anything changes, so a body without a template leaves the chassis, the price
    // and the current car as they were.
    if (body == _carsData->availableBodies.end() || !body->second) {
        return;
    }
    if (_rawMaterial) {
        _rawMaterial->SetActive(false);
    }
    _chassisRide->Kill();
    Car& car = scene->Instantiate(*body->second);
    _currentCar = car;
    car.SetAssemblyLineStage(AssemblyLineStage::Body);
    const auto price = _carsData->availableBodiesPrices.find(bodyType);
    // A body without a price entry is mounted and adds nothing.
    if (price != _carsData->availableBodiesPrices.end()) {
        _currentCarPrice += price->second;
    }
    const std::vector<engine::Vec3> path = StagePath(AssemblyLineStage::Body).Path();
    if (!path.empty()) {
        car.Init(path[0], LookAlong(path));
    } else {
        // Without a path the car keeps its place, but Init still has to run because it hides the
        // engine.
        car.Init(car.Node().Position(), car.Node().Rotation());
    }
    if (GameManager* gameManager = GameManager::Instance()) {
        gameManager->SetGameplayState(GameplayState::Assembling, &car.Node());
    }
    // The body is known from here on, so the stations can switch to the clips that fit it.
    for (const engine::Ref<Workstation>& station : _workstations) {
        if (station) {
            station->OverrideAnimationBaseOnCarType(bodyType);
        }
    }
}

void FactoryManager::MountWheels(int wheelsIndex, bool mountRearWheels) {
    Car* car = _currentCar.Get();
    if (car == nullptr || !_carsData || wheelsIndex < 0 ||
        static_cast<size_t>(wheelsIndex) >= _carsData->availableWheels.size()) {
        return;
    }
    // A wheel set arrives in two calls, one per pair. Stage and price go with the front pair, so
    // the set is charged once and a car with only rear wheels does not count as past this station.
    if (!mountRearWheels) {
        car->SetAssemblyLineStage(AssemblyLineStage::Wheels);
        const std::vector<int64_t>& prices = _carsData->availableWheelsPrices;
        // The price list may be shorter than the wheel list; such wheels add nothing to the price.
        if (static_cast<size_t>(wheelsIndex) < prices.size()) {
            _currentCarPrice += prices[wheelsIndex];
        }
    }
    car->MountWheels(_carsData->availableWheels[wheelsIndex], mountRearWheels);
}

void FactoryManager::MountEngine(int engineIndex) {
    Car* car = _currentCar.Get();
    if (car == nullptr || !_carsData) {
        return;
    }
    const std::vector<int64_t>& prices = _carsData->availableEnginePrices;
    // Unlike the wheels, an index without a price does not end the call: the engine is still
    // mounted, just without a charge.
    if (engineIndex >= 0 && static_cast<size_t>(engineIndex) < prices.size()) {
        _currentCarPrice += prices[engineIndex];
    }
    // Has to follow the last part price, so that the multipliers cover the whole car. A second
    // call would multiply the price again.
    RecalculateCurrentCarBasePrice();
    if (auto* mountedTween = car->Node().GetComponent<engine::TweenAnimation>()) {
        mountedTween->Play();
    }
    // Sets stage Engine, which turns the next transport into the delivery of the whole batch.
    car->MountEngine();
}

void FactoryManager::RecalculateCurrentCarBasePrice() {
    // Rounded after every station, not once at the end.
    for (const engine::Ref<Workstation>& station : _workstations) {
        if (station) {
            // The multipliers compound, because a station works on the result of the one before:
            // 1000 with multipliers 1.5 and 2 becomes 1500, then 3000.
            _currentCarPrice =
                PriceRounding::Multiply(_currentCarPrice, station->GetCarPriceMultiplier());
        }
    }
}

int64_t FactoryManager::GetCurrentCarPrice(float damage) const {
    // An undamaged car returns the integer itself. The way through float below cannot hold all
    // whole numbers above 16777216.
    if (damage == 0.0f) {
        return _currentCarPrice;
    }
    const auto price = static_cast<float>(_currentCarPrice);
    // Damage is the share of the price that is lost: 1000 at damage 0.25 gives 750 before
    // rounding.
    return PriceRounding::ToPrice(price - price * damage);
}

void FactoryManager::TransportCarToNextWorkstation() {
    // Called by a station: the transports are this manager's.
    const engine::WorkOwner::Scope owner(*this);
    if (Car* car = _currentCar.Get()) {
        // The stage just finished selects the path leading away from it. The temporary record
        // lives until the end of this statement, so the path reference stays valid during the
        // call.
        TransportCurrentCar(StagePath(car->CurrentAssemblyLineStage()).Path());
    }
}

void FactoryManager::TransportCurrentCar(const std::vector<engine::Vec3>& path) {
    Car* car = _currentCar.Get();
    if (car == nullptr) {
        return;
    }
    if (car->CurrentAssemblyLineStage() == AssemblyLineStage::Engine) {
        // Fills the batch before the routine starts, as the routine walks that list.
        InitProducedCars();
        _producedCarsRoutine = StartRoutine(TransportProducedCars(path, PRODUCED_CARS_SPEED));
        return;
    }
    StartCarTransport(*car, path);
}

void FactoryManager::StartCarTransport(Car& car, const std::vector<engine::Vec3>& path) {
    // Without a path no ride starts and the transport flag stays down, so the line is not blocked.
    if (path.empty()) {
        return;
    }
    const engine::Ref<Car> carRef(car);
    // The flag is raised by the start callback, while the stored tween lets IsCarWaitingAt see the
    // ride itself.
    _carTransport = car.Transport(
        path, [this] { _isTransporting = true; },
        [this, carRef] {
            // A car that has its wheels arrives at the engine station, where the hood must be
            // open; MountEngine closes it again.
            if (carRef && carRef->CurrentAssemblyLineStage() == AssemblyLineStage::Wheels) {
                carRef->OpenHood();
            }
            // Outside the test on the car, so the line is freed even when the car is gone.
            _isTransporting = false;
        },
        LINE_SPEED, {}, TRANSPORT_DELAY);
}

// Adds two cars per level above the first, for at most two levels: level 1 adds 0, level 2 adds 2,
// level 3 and higher add 4. Levels below 1 count as 1, and the result is capped by the maximum.
int FactoryManager::CarsCountForLevel(int level) {
    const int extraLevels = std::clamp(level - 1, 0, 2);
    return std::min(GameManager::CARS_AMOUNT_PER_LEVEL + 2 * extraLevels,
                    GameManager::MAX_CARS_AMOUNT);
}

void FactoryManager::InitProducedCars() {
    Car* car = _currentCar.Get();
    engine::Scene* scene = GetScene();
    if (car == nullptr || scene == nullptr) {
        return;
    }
    // The original goes in first and so gets index 0, the index whose ride drives the transport
    // flag and the game state.
    _producedCars.emplace_back(car);
    const GameManager* gameManager = GameManager::Instance();
    const int count = CarsCountForLevel(gameManager != nullptr ? gameManager->CurrentLevel() : 1);
    for (int i = 1; i < count; ++i) {
        // Copied after the engine is in, so the copies carry the mounted parts and stage Engine
        // and steer on their way.
        Car& copy = scene->Instantiate(*car);
        // Hidden until its turn, as the copies are made together but leave one by one.
        copy.Node().SetActive(false);
        _producedCars.emplace_back(copy);
    }
}

// The path is taken by value because the coroutine outlives the call that started it; a reference
// would dangle after the first wait.
engine::Routine FactoryManager::TransportProducedCars(std::vector<engine::Vec3> assemblyLinePath,
                                                      float speed) {
    if (GameManager* gameManager = GameManager::Instance()) {
        gameManager->SimulateTraffic();
    }
    for (size_t i = 0; i < _producedCars.size(); ++i) {
        if (Car* car = _producedCars[i].Get()) {
            car->Node().SetActive(true);
            TransportProducedCar(*car, static_cast<int>(i), assemblyLinePath, speed);
        }
        // Also waits for a car that is gone and after the last one. With three cars, the rides are
        // requested at 0, 1 and 2 intervals and the list is cleared at 3.
        co_await engine::WaitSeconds{TRANSPORT_CAR_INTERVAL};
    }
    // Drops the references, not the cars. Rides still under way hold references of their own in
    // their callbacks.
    _producedCars.clear();
}

void FactoryManager::TransportProducedCar(Car& car, int index,
                                          const std::vector<engine::Vec3>& path, float speed) {
    const engine::Ref<Car> carRef(car);
    car.Transport(
        GetProducedCarPath(path, index),
        [this, index] {
            // The first car alone moves the flag, so the line counts as busy from its start to its
            // arrival, not until the whole batch has arrived.
            if (index == 0) {
                _isTransporting = true;
            }
        },
        [this, carRef, index] {
            if (carRef) {
                OnProducedCarArrived(*carRef, index);
            }
        },
        speed,
        [carRef, index](int waypoint) {
            // The first car switches the game to loading; the later ones pass the same waypoint
            // without setting the state again.
            if (index == 0 && waypoint == LOADING_CARS_WAYPOINT) {
                if (GameManager* gameManager = GameManager::Instance()) {
                    gameManager->SetGameplayState(GameplayState::LoadingCars, nullptr);
                }
            }
            if (carRef) {
                carRef->OnWaypointChanged(waypoint);
            }
        },
        TRANSPORT_DELAY);
}

void FactoryManager::OnProducedCarArrived(Car& car, int index) {
    GameManager* gameManager = GameManager::Instance();
    if (gameManager == nullptr) {
        return;
    }
    // Taken before loading, since the car may be gone afterwards; the test below relies on this
    // reference.
    const engine::Ref<Car> carRef(car);
    GameSounds::Play(GameSounds::LOAD);
    gameManager->LoadCarOnDeliveryTruck(car, index);
    if (index == 0) {
        _isTransporting = false;
    }
    // Cars below this index keep the rotation they arrived with.
    if (index < FIRST_UPPER_DECK_CAR || !carRef) {
        return;
    }
    const std::vector<engine::Ref<engine::SceneNode>> place =
        gameManager->GetProducedCarPath(index);
    // The last node of the car's truck path also gives the rotation it should end in.
    if (!place.empty() && place.back()) {
        engine::Tweens::Rotate(carRef->Node(), place.back()->Rotation(), UPPER_DECK_TURN_TIME);
    }
}

// Joins the line's path and the car's own way onto the truck into one ride: 4 line points and 3
// truck nodes give 7 points. Without a game manager the ride ends with the line.
std::vector<engine::Vec3> FactoryManager::GetProducedCarPath(
    const std::vector<engine::Vec3>& assemblyLinePath, int car) {
    std::vector<engine::Vec3> path = assemblyLinePath;
    if (GameManager* gameManager = GameManager::Instance()) {
        const std::vector<engine::Vec3> toTheTruck =
            BehaviourExtensions::Positions(gameManager->GetProducedCarPath(car));
        path.insert(path.end(), toTheTruck.begin(), toTheTruck.end());
    }
    return path;
}

// Returns a copy, so the positions that Path() caches stay in the copy and not in the map, and a
// later call reads the nodes afresh. A stage without an entry gives an empty record, hence the
// callers' tests for an empty path.
AssemblyLineStagePath FactoryManager::StagePath(AssemblyLineStage stage) const {
    const auto entry = _assemblyLineStagePaths.find(stage);
    return entry != _assemblyLineStagePaths.end() ? entry->second : AssemblyLineStagePath{};
}

// Levels are matched to stations by position, and a null pointer means none are saved. Three
// stations with the levels 3 and 0 start at 3, 1 and 1.
void FactoryManager::InitWorkstationData(const std::vector<int32_t>* levels) {
    for (size_t i = 0; i < _workstations.size(); ++i) {
        if (!_workstations[i]) {
            continue;
        }
        const bool saved = levels != nullptr && i < levels->size();
        // A damaged record never drops a station below the first level.
        _workstations[i]->Init(saved ? std::max((*levels)[i], 1) : 1);
    }
}

std::vector<int32_t> FactoryManager::GetWorkstationLevels() const {
    std::vector<int32_t> levels;
    levels.reserve(_workstations.size());
    for (const engine::Ref<Workstation>& station : _workstations) {
        // An empty slot still writes a level, which keeps the positions in step with
        // InitWorkstationData.
        levels.push_back(station ? station->CurrentLevel() : 1);
    }
    return levels;
}

void FactoryManager::InitCrowd() {
    if (_crowdController) {
        _crowdController->SpawnCrowd();
    }
}

void FactoryManager::ResetCrowd() {
    if (_crowdController) {
        _crowdController->ResetCrowd();
    }
}

void FactoryManager::ClearCrowd() {
    if (_crowdController) {
        _crowdController->ClearCrowd();
    }
}

// Without a crowd controller the checkpoint counts as not passed.
bool FactoryManager::HasPassedCrowdCheckpoint() const {
    return _crowdController && _crowdController->HasPassedCrowdCheckpoint();
}

}  // namespace game
