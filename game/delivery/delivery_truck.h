// The truck that carries the produced cars along the level's route. It follows the route's
// waypoints by itself (moving its node in simple mode, or through wheel colliders and a rigid body
// in physics mode); swipes shift its line within the route's band. Traffic damages it and its
// load, checkpoints repair it, and at the finish it sells the cars or reports a wrecked delivery.
// Its collider lies on its own node, on the DeliveryTruck layer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/unshared.h"
#include "engine/effects/particle_effect.h"
#include "engine/math/types.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh_holder.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_sequence.h"
#include "game/delivery/drive_train.h"
#include "game/factory/car.h"
#include "game/util/serialized_dictionary.h"

namespace engine {
class Collider;
}

namespace game {

class Car;
class Citizen;
class DeliveryRoute;
class DeliveryTruckUI;

class DeliveryTruck : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "DeliveryTruck";

    static constexpr float WAYPOINTS_THRESHOLD = 10.0f;
    static constexpr float BREAKE_TORQUE = 1000000.0f;
    static constexpr engine::Vec3 CAR_ROTATION{0.0f, 90.0f, 0.0f};
    static constexpr engine::Vec3 INITIAL_VELOCITY{10.0f, 0.0f, 0.0f};
    static constexpr engine::Vec3 INERTIA_BASE_VALUE{0.0f, 0.0f, 5.0f};
    static constexpr float MAX_DAMAGE_AMOUNT = 1.0f;
    static constexpr engine::Vec3 CUSTOMER_QUEUE_OFFSET{0.0f, 0.0f, -1.5f};
    static constexpr engine::Vec3 CUSTOMER_OFFSET{0.0f, 0.0f, -0.65f};
    static constexpr engine::Vec3 CUSTOMER_SCALE{0.55f, 0.55f, 0.55f};

    template <class V>
    void VisitFields(V& v) {
        v("_usePhysics", _usePhysics);
        v("_driveTrain", _driveTrain);
        v("_maxSteeringAngle", _maxSteeringAngle);
        v("_torque", _torque);
        v("_frontRightWheel", _frontRightWheel);
        v("_frontLeftWheel", _frontLeftWheel);
        v("_rearRightWheel", _rearRightWheel);
        v("_rearLeftWheel", _rearLeftWheel);
        v("_frontRightTransform", _frontRightTransform);
        v("_frontLeftTransform", _frontLeftTransform);
        v("_rearRightTransfrom", _rearRightTransfrom);
        v("_rearLeftTransform", _rearLeftTransform);
        v("_rigidbody", _rigidbody);
        v("_antiRoll", _antiRoll);
        v("_steerPower", _steerPower);
        v("_speed", _speed);
        v("_interiaObject", _interiaObject);
        v("_drawGizmos", _drawGizmos);
        v("_visualsDict", _visualsDict);
        v("_hitAnimation", _hitAnimation);
        v("_smokeEffect", _smokeEffect);
        v("_fireEffect", _fireEffect);
        v("_deliveryTruckUI", _deliveryTruckUI);
        v("_ramp", _ramp);
        v("_carSpots", _carSpots);
        v("_lowerRampPath", _lowerRampPath);
        v("_upperRampPath", _upperRampPath);
        v("_carPathToCustomersQueque", _carPathToCustomersQueque);
        v("_driveAwayPath", _driveAwayPath);
    }

    // The truck a trigger contact came from: the collider's node is on the DeliveryTruck layer and
    // carries the truck. Null for anything else.
    static DeliveryTruck* FromCollider(engine::Collider& collider);
    // What a load of `carsCount` cars at `carPrice` each sells for; never below 0.
    static int64_t LoadIncome(int64_t carPrice, size_t carsCount);
    // The money a repair of `factor` adds to a full load: carPrice x carsCount times the factor,
    // rounded as every price is (PriceRounding), never below 0.
    static int64_t CheckpointPrice(int64_t carPrice, int carsCount, float factor);

    // --- driving ---
    void Init(DeliveryRoute& deliveryRoute);
    void StartDrive();
    void SetCurrenOffset(float horizontal);
    void SimulateTraffic();
    bool IsDriving() const { return _isDriving; }
    // 0 to 1: full on the road, running down to 0 as the truck stops.
    float Throttle() const { return _throttle; }
    bool UsesPhysics() const { return _usePhysics; }
    float CurrentPathOffset() const { return _currentPathOffset; }
    int CurrentWaypoint() const { return _currentWaypoint; }
    engine::Vec3 TargetPosition() const { return _targetPosition; }
    engine::Ref<DeliveryRoute> CurrentRoute() const { return _currentDeliveryRoute; }

    // --- damage ---
    void DamageTruck(float damage);
    void RepairTruck(float repairAmount);
    float Damage() const { return _damage; }
    bool IsImmuneToDamage() const { return _isImmuneToDamage; }
    void SetIsImmuneToDamage(bool immune) { _isImmuneToDamage = immune; }
    bool IsDeliverySuccess() const { return _damage < MAX_DAMAGE_AMOUNT; }

    // --- loading and selling ---
    std::vector<engine::Ref<engine::SceneNode>> GetProducedCarPath(int carToLoad) const;
    void LoadProducedCar(Car& producedCar, int carIndex);
    bool IsLastCarLoaded(int carsCount) const;
    int64_t GetObstacleAndBoosterCarsPrice(float factor) const;
    engine::SceneNode* GetCustomerSpot() const;
    void FinishCarDelivery();
    void RestartDelivery();
    const std::vector<engine::Ref<Car>>& TransportedCars() const { return _transportedCars; }
    int64_t GetTotalIncome() const;

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    // driving
    void Drive();
    void SteerSimple();
    void Steer();
    void Accelerate();
    void AntiRoll();
    void ApplyAntiRoll(engine::WheelCollider& left, engine::WheelCollider& right);
    void Break();
    void ReleaseBreak();
    float GetSteerAngle();
    void SetCurrentWaypoint();
    void SetTargetPosition();
    void ResetCarSettings(bool resetVelocity);
    void UpdateWheelPoses();
    void UpdateWheelPose(engine::WheelCollider* collider, engine::SceneNode* wheel);
    void SetBrakeTorque(float torque);
    // How far the wheel's suspension is extended, 0 to 1 (1 in the air); `grounded` tells which.
    static float SuspensionTravel(const engine::WheelCollider& wheel, bool& grounded);
    void TiltInertiaObject(float horizontal, float deltaTime);
    void FinishSwipeTutorial();
    void PlaceAtSpawnPoint();
    float FrameDeltaTime() const;
    // damage
    int DamageLevel() const;
    void UpdateTruckVisuals();
    void RefreshParticles();
    void ShowSmokeEffect();
    void HideSmokeEffect();
    void ShowFireEffect();
    void HideFireEffect();
    static void ShowEffect(const engine::Ref<engine::ParticleEffect>& effect);
    static void HideEffect(const engine::Ref<engine::ParticleEffect>& effect);
    void UpdateTransportedCarsVisuals();
    void StopTruck();
    void InitTruckUI();
    void RefreshTruckUI();
    void HideTruckUI();
    // loading and selling
    void SetupLowerPlatform(bool state);
    void ClearTransportedCars();
    void ClearCustomers();
    // One car at the price it has at the present damage.
    int64_t CarPrice() const;
    engine::Routine StartSellingCars();
    void InitCustomersQueque();
    engine::Vec3 QueuePlace(int index) const;
    void ShowSellingCarsAnimation(int64_t totalIncome);
    void OnSoldCarLanded(const engine::Ref<Car>& car, bool isLast, int64_t totalIncome);
    void AnimateCarToQueque(Car& car, bool isLast, int64_t totalIncome);
    void ShowDeliverySucceedPanel(int64_t totalIncome);
    static void ShowDollarBills(engine::Vec3 position);
    void AnimateQueue(Car& car);
    void DriveAway(Car& car);
    // A sold car's ride through the nodes' positions at SOLD_CAR_SPEED (Car::Transport: facing
    // its way, its wheels spinning).
    static void RideSoldCar(Car& car, const std::vector<engine::Ref<engine::SceneNode>>& path,
                            std::function<void()> onArrived, float delay);

    // authored driving
    bool _usePhysics = false;
    DriveTrain _driveTrain = DriveTrain::FWD;
    float _maxSteeringAngle = 30.0f;
    float _torque = 60.0f;
    engine::Ref<engine::WheelCollider> _frontRightWheel;
    engine::Ref<engine::WheelCollider> _frontLeftWheel;
    engine::Ref<engine::WheelCollider> _rearRightWheel;
    engine::Ref<engine::WheelCollider> _rearLeftWheel;
    engine::Ref<engine::SceneNode> _frontRightTransform;
    engine::Ref<engine::SceneNode> _frontLeftTransform;
    engine::Ref<engine::SceneNode> _rearRightTransfrom;
    engine::Ref<engine::SceneNode> _rearLeftTransform;
    engine::Ref<engine::Rigidbody> _rigidbody;
    float _antiRoll = 1000.0f;
    float _steerPower = 1.0f;
    float _speed = 35.0f;
    engine::Ref<engine::SceneNode> _interiaObject;
    bool _drawGizmos = false;
    // authored damage
    SerializedDictionary<engine::Ref<engine::MeshHolder>, CarVisualMeshes> _visualsDict;
    engine::Ref<engine::TweenAnimation> _hitAnimation;
    engine::Ref<engine::ParticleEffect> _smokeEffect;
    engine::Ref<engine::ParticleEffect> _fireEffect;
    engine::Ref<DeliveryTruckUI> _deliveryTruckUI;
    // authored loading and selling
    engine::Ref<engine::SceneNode> _ramp;
    std::vector<engine::Ref<engine::SceneNode>> _carSpots;
    std::vector<engine::Ref<engine::SceneNode>> _lowerRampPath;
    std::vector<engine::Ref<engine::SceneNode>> _upperRampPath;
    std::vector<engine::Ref<engine::SceneNode>> _carPathToCustomersQueque;
    std::vector<engine::Ref<engine::SceneNode>> _driveAwayPath;

    // driving state
    bool _isDriving = false;
    float _steeringAngle = 0.0f;
    engine::Ref<DeliveryRoute> _currentDeliveryRoute;
    int _currentWaypoint = 0;
    engine::Vec3 _targetPosition{0.0f};
    float _throttle = 0.0f;
    float _currentPathOffset = 0.0f;
    // the stop tween of the last drive, killed when a new drive starts
    engine::Unshared<engine::Tween> _stopTween;
    // The delayed start of a restarted drive.
    engine::Unshared<engine::Tween> _restartDriveCall;
    // damage state
    float _damage = 0.0f;
    bool _isImmuneToDamage = false;
    // load state
    std::vector<engine::Ref<Car>> _transportedCars;
    std::vector<engine::Ref<Citizen>> _customerQueque;
    engine::Unshared<engine::Tween> _sellCarsSeq;
    engine::RoutineHandle _sellingRoutine;
};

}  // namespace game
