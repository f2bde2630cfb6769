// Runs the assembly line: starts a production on Play (the raw chassis rides to the body station),
// applies each mounted part to the car being built, moves the car from station to station, prices
// it, and after the engine station sends the finished car and its copies to the truck one per
// second. Also holds the stations whose levels the player record stores and the roadside crowd.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/unshared.h"
#include "engine/math/types.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_node.h"
#include "engine/tween/tween.h"
#include "game/core/singleton.h"
#include "game/factory/assembly_line_stage.h"
#include "game/factory/assembly_line_stage_path.h"
#include "game/util/serialized_dictionary.h"

namespace game {

class Car;
class CarsData;
class CrowdController;
class Workstation;

class FactoryManager : public Singleton<FactoryManager> {
public:
    static constexpr std::string_view TYPE_NAME = "FactoryManager";
    static constexpr float PRODUCED_CARS_SPEED = 10.0f;
    static constexpr float TRANSPORT_CAR_INTERVAL = 1.0f;
    static constexpr float INIT_DELIVERY_DELAY = 1.6f;
    static constexpr float LINE_SPEED = 6.0f;
    static constexpr float TRANSPORT_DELAY = 0.5f;
    // The first produced car switches the game to loading the truck at this waypoint.
    static constexpr int LOADING_CARS_WAYPOINT = 4;
    // Cars from this index on ride on the truck's upper deck and turn to their place's rotation.
    static constexpr int FIRST_UPPER_DECK_CAR = 3;
    static constexpr float UPPER_DECK_TURN_TIME = 0.25f;

    template <class V>
    void VisitFields(V& v) {
        v("_assemblyLineStagePaths", _assemblyLineStagePaths);
        v("_rawMaterial", _rawMaterial);
        v("_hideInOrtographic", _hideInOrtographic);
        v("_workstations", _workstations);
        v("_carsData", _carsData);
        v("_crowdController", _crowdController);
    }

    // Play: the previous truck hidden, the factory reset, the raw chassis riding to the body
    // station, the route set up INIT_DELIVERY_DELAY seconds later (real time), the record saved.
    void StartNewProduction();
    // No car transport runs and no station's main arm works.
    bool CanAssemblyPart() const;
    // Whether the car being built stands still at the station of `stage`, ready for its part:
    // the raw chassis has arrived for the body station, the car with the previous stage's part
    // for the others.
    bool IsCarWaitingAt(AssemblyLineStage stage) const;
    void MountBody(int bodyIndex);
    void MountWheels(int wheelsIndex, bool mountRearWheels);
    void MountEngine(int engineIndex);
    // The car rides the path of its stage; after the engine it and its copies go to the truck.
    void TransportCarToNextWorkstation();
    // The price of one car carried with `damage`.
    int64_t GetCurrentCarPrice(float damage) const;
    void ResetFactory();
    // The stations' levels from the player record, in line order; missing ones start at 1.
    void InitWorkstationData(const std::vector<int32_t>* levels);
    std::vector<int32_t> GetWorkstationLevels() const;
    // How many cars a level produces: 3, 5, then 7 from level 3 on.
    static int CarsCountForLevel(int level);
    void InitCrowd();
    void ResetCrowd();
    void ClearCrowd();
    bool HasPassedCrowdCheckpoint() const;

    const std::vector<engine::Ref<Workstation>>& Workstations() const { return _workstations; }
    engine::Ref<Car> CurrentCar() const { return _currentCar; }
    int64_t CurrentCarPrice() const { return _currentCarPrice; }
    bool IsTransporting() const { return _isTransporting; }

protected:
    void Awake() override;

private:
    void RefreshWorkstations(Workstation& selectedWorkstation);
    void RecalculateCurrentCarBasePrice();
    void TransportCurrentCar(const std::vector<engine::Vec3>& path);
    void InitProducedCars();
    engine::Routine TransportProducedCars(std::vector<engine::Vec3> assemblyLinePath,
                                          float speed = 6.0f);
    std::vector<engine::Vec3> GetProducedCarPath(const std::vector<engine::Vec3>& assemblyLinePath,
                                                 int car);
    // A copy of the stage's record: its cached positions are not written back.
    AssemblyLineStagePath StagePath(AssemblyLineStage stage) const;
    void PlaceRawChassis(const std::vector<engine::Vec3>& path);
    void StartCarTransport(Car& car, const std::vector<engine::Vec3>& path);
    void TransportProducedCar(Car& car, int index, const std::vector<engine::Vec3>& path,
                              float speed);
    void OnProducedCarArrived(Car& car, int index);

    SerializedDictionary<AssemblyLineStage, AssemblyLineStagePath> _assemblyLineStagePaths;
    engine::Ref<engine::SceneNode> _rawMaterial;
    engine::Ref<engine::SceneNode> _hideInOrtographic;
    std::vector<engine::Ref<Workstation>> _workstations;
    engine::Ref<CarsData> _carsData;
    engine::Ref<CrowdController> _crowdController;

    bool _isTransporting = false;
    engine::Ref<Car> _currentCar;
    int64_t _currentCarPrice = 0;
    std::vector<engine::Ref<Car>> _producedCars;
    engine::RoutineHandle _producedCarsRoutine;
    engine::Unshared<engine::Tween> _chassisRide;
    engine::Unshared<engine::Tween> _carTransport;
    engine::Unshared<engine::Tween> _initDeliveryCall;
};

// Instantiated once, in the manager's source: the lookup may create a manager, which needs every
// type its fields refer to, and callers should not have to include them all.
extern template class Singleton<FactoryManager>;

}  // namespace game
