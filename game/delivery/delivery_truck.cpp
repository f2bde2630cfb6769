/*
 * Runs a delivery truck from loading through the drive to the sale. Init empties it and parks it
 * at the route's spawn point, LoadProducedCar fills it and starts the delivery with the last car,
 * and StartDrive sets _isDriving, which the update methods test. Waypoints and swipes meet in
 * _targetPosition, the point both drive modes steer toward. _damage feeds the price, the meshes,
 * the particles and the success test, so methods that change it refresh the visuals afterwards.
 * FinishCarDelivery stops the truck and, on success, starts a routine whose tween sequence and
 * callbacks sell the cars one by one.
 */
#include "game/delivery/delivery_truck.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/collision/collider.h"
#include "engine/core/work_owner.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "game/core/game_manager.h"
#include "game/core/game_sounds.h"
#include "game/delivery/citizen.h"
#include "game/delivery/delivery_route.h"
#include "game/factory/car.h"
#include "game/factory/factory_manager.h"
#include "game/ui/delivery_truck_ui.h"
#include "game/ui/tutorial_manager.h"
#include "game/util/behaviour_extensions.h"
#include "game/util/collections_extensions.h"
#include "game/util/curved_path_animation.h"
#include "game/util/dollarbills_effect.h"
#include "game/util/price_rounding.h"
#include "game/util/project_constants.h"

namespace game {
namespace {

// The swipe moves the line this many units per second at a full sideways swipe; a swipe to the
// right lowers the offset.
constexpr float SWIPE_OFFSET_SPEED = -6.0f;
// Seconds StopTruck takes to bring the truck to rest: the body's velocity runs to zero in physics
// mode, the throttle in simple mode.
constexpr float PHYSICS_STOP_TIME = 2.0f;
constexpr float SIMPLE_STOP_TIME = 4.0f;
// Seconds between RestartDelivery putting the truck back at the spawn point and the call to
// StartDrive.
constexpr float RESTART_DRIVE_DELAY = 1.0f;
// The sale: each car's lift off the truck, the pause before the next one, and its rides.
constexpr float SELL_START_DELAY = 2.5f;
constexpr float SOLD_CAR_ARC_TIME = 0.4f;
constexpr float SOLD_CAR_SCALE = 0.6f;
constexpr float SOLD_CAR_LIFT = 0.25f;
constexpr float SOLD_CAR_INTERVAL = 0.75f;
constexpr float SOLD_CAR_SPEED = 8.0f;
// Seconds a sold car waits at the customer spot before it leaves, while its customer walks toward
// it.
constexpr float DRIVE_AWAY_DELAY = 0.5f;
// Upper-deck spots start at this index.
constexpr int FIRST_UPPER_DECK_SPOT = 3;

// Removes the whole node that carries the component, not just the component. A component that is
// in no scene is left alone.
void DestroyNode(engine::Component& component) {
    if (engine::Scene* scene = component.GetScene()) {
        scene->Destroy(component.Node());
    }
}

}  // namespace

DeliveryTruck* DeliveryTruck::FromCollider(engine::Collider& collider) {
    if (collider.Node().Layer() != ProjectConstants::Layers::DELIVERY_TRUCK) {
        return nullptr;
    }
    return collider.Node().GetComponent<DeliveryTruck>();
}

int64_t DeliveryTruck::LoadIncome(int64_t carPrice, size_t carsCount) {
    int64_t total = 0;
    // The sum starts at 0, so an empty load is worth 0; three cars at 250 give 750. A negative
    // price would give a negative sum, which the max below turns into 0.
    for (size_t i = 0; i < carsCount; ++i) {
        total += carPrice;
    }
    return std::max<int64_t>(total, 0);
}

int64_t DeliveryTruck::CheckpointPrice(int64_t carPrice, int carsCount, float factor) {
    // The load is multiplied out before the factor is applied, so rounding happens once on the
    // total and not per car: 3 cars at 200 with a factor of 0.1 hand 600 and 0.1 to the rounding.
    // The product is 64-bit because carPrice is.
    return std::max<int64_t>(PriceRounding::Multiply(carPrice * carsCount, factor), 0);
}

// ---------------------------------------------------------------------------------------------
// Driving

void DeliveryTruck::Init(DeliveryRoute& deliveryRoute) {
    Node().SetActive(true);
    // Work left from the previous delivery is ended before any state is reset. A pending restart
    // call would otherwise start a drive during loading, and a waiting sale routine would sell the
    // new load.
    _stopTween->Kill();
    _restartDriveCall->Kill();
    StopRoutine(_sellingRoutine);
    if (_usePhysics) {
        // StopTruck leaves the brake torque set on the wheels, so it has to be taken off here,
        // along with leftover speed and steering.
        ReleaseBreak();
        ResetCarSettings(true);
    }
    HideTruckUI();
    _currentDeliveryRoute = deliveryRoute;
    deliveryRoute.InitLevel();
    _damage = 0.0f;
    _isImmuneToDamage = false;
    _isDriving = false;
    _currentPathOffset = 0.0f;
    _currentWaypoint = 0;
    // Measured from where the truck stood before it is moved below; StartDrive resets the index.
    SetCurrentWaypoint();
    ClearTransportedCars();
    ClearCustomers();
    // Runs after the damage is back at 0, since the meshes and particles are chosen from _damage.
    UpdateTransportedCarsVisuals();
    UpdateTruckVisuals();
    // The ramp stays out for loading until LoadProducedCar takes it away with the last car.
    SetupLowerPlatform(true);
    PlaceAtSpawnPoint();
}

void DeliveryTruck::StartDrive() {
    // A stop still running from the previous drive must not slow or halt this one.
    _stopTween->Kill();
    _isImmuneToDamage = false;
    _isDriving = true;
    _currentWaypoint = 0;
    _throttle = 1.0f;
    if (_usePhysics) {
        ReleaseBreak();
        if (_rigidbody) {
            // Gives the body a rolling start along world X instead of leaving the whole
            // acceleration to the wheel torque.
            _rigidbody->SetVelocity(INITIAL_VELOCITY);
        }
    }
}

void DeliveryTruck::SetCurrenOffset(float horizontal) {
    const float deltaTime = FrameDeltaTime();
    // Without a route the limit is 0, so the clamp holds the offset at the centre line.
    const float limit = _currentDeliveryRoute ? _currentDeliveryRoute->MaxRouteOffset() : 0.0f;
    // The input scales a speed, so the offset builds up over frames: half a swipe to the right
    // (0.5) over a 0.02 s frame changes it by 0.5 x -6 x 0.02 = -0.06. The clamp keeps it within
    // the route's band on both sides.
    _currentPathOffset =
        std::clamp(_currentPathOffset + deltaTime * horizontal * SWIPE_OFFSET_SPEED, -limit, limit);
    // The target is recomputed at once so that the next steering step already aims at the shifted
    // line.
    SetTargetPosition();
    TiltInertiaObject(horizontal, deltaTime);
    // Only a real swipe counts: the drive sends 0 on every frame without a finger.
    if (horizontal != 0.0f) {
        FinishSwipeTutorial();
    }
}

void DeliveryTruck::SimulateTraffic() {
    if (_currentDeliveryRoute) {
        _currentDeliveryRoute->SimulateTraffic();
    }
}

void DeliveryTruck::Awake() {
    // Both effects start hidden, whatever state their nodes were authored in; RefreshParticles
    // shows them later according to the damage.
    HideSmokeEffect();
    HideFireEffect();
}

void DeliveryTruck::Update() {
    if (!_isDriving) {
        return;
    }
    if (_usePhysics) {
        // The visible wheels follow their colliders (suspension, steering, spin).
        UpdateWheelPoses();
        return;
    }
    // Simple mode moves along the present heading first and turns afterwards, so a turn shows in
    // the movement from the next frame on.
    Drive();
    SteerSimple();
}

void DeliveryTruck::FixedUpdate() {
    if (!_usePhysics) {
        return;
    }
    // Physics mode advances the waypoints here, because Steer calls GetSteerAngle; Update only
    // poses the visible wheels. Each of the three steps tests _isDriving for itself.
    Steer();
    Accelerate();
    AntiRoll();
}

void DeliveryTruck::Drive() {
    engine::SceneNode& node = Node();
    // Distance is speed times throttle times frame time: 35 x 1 x 0.02 = 0.7 units. StopTruck
    // slows the truck in this mode by lowering _throttle alone.
    node.SetPosition(node.Position() + node.Forward() * (_speed * _throttle * FrameDeltaTime()));
}

void DeliveryTruck::SteerSimple() {
    // The steering angle acts as a turning rate here: an angle of 18 with a steer power of 1 turns
    // the truck 18 degrees per second, or 0.36 degrees in a 0.02 s frame.
    const float degrees = _steerPower * GetSteerAngle() * FrameDeltaTime();
    engine::SceneNode& node = Node();
    // Multiplying on the right applies the turn about the truck's own up axis rather than the
    // world's.
    node.SetRotation(node.Rotation() * glm::angleAxis(glm::radians(degrees), engine::VEC3_UP));
}

void DeliveryTruck::Steer() {
    if (!_isDriving) {
        return;
    }
    _steeringAngle = GetSteerAngle();
    if (_frontLeftWheel) {
        _frontLeftWheel->SetSteerAngle(_steeringAngle);
    }
    if (_frontRightWheel) {
        _frontRightWheel->SetSteerAngle(_steeringAngle);
    }
}

void DeliveryTruck::Accelerate() {
    if (!_isDriving) {
        return;
    }
    // Each driven wheel gets the full torque; it is not shared out. At full throttle with a torque
    // of 60, two-wheel drive puts out 120 in total and four-wheel drive 240.
    const float torque = _throttle * _torque;
    const auto drive = [torque](const engine::Ref<engine::WheelCollider>& wheel) {
        if (wheel) {
            wheel->SetMotorTorque(torque);
        }
    };
    switch (_driveTrain) {
        case DriveTrain::FWD:
            drive(_frontLeftWheel);
            drive(_frontRightWheel);
            break;
        case DriveTrain::RWD:
            drive(_rearLeftWheel);
            drive(_rearRightWheel);
            break;
        case DriveTrain::FourWD:
            drive(_frontLeftWheel);
            drive(_frontRightWheel);
            drive(_rearLeftWheel);
            drive(_rearRightWheel);
            break;
    }
}

void DeliveryTruck::AntiRoll() {
    if (!_isDriving) {
        return;
    }
    // An axle takes part only when both of its wheels are assigned, since the force comes from
    // comparing the two.
    if (_frontLeftWheel && _frontRightWheel) {
        ApplyAntiRoll(*_frontLeftWheel, *_frontRightWheel);
    }
    if (_rearLeftWheel && _rearRightWheel) {
        ApplyAntiRoll(*_rearLeftWheel, *_rearRightWheel);
    }
}

float DeliveryTruck::SuspensionTravel(const engine::WheelCollider& wheel, bool& grounded) {
    engine::WheelHit hit;
    grounded = wheel.GetGroundHit(hit);
    if (!grounded || wheel.SuspensionDistance() <= 0.0f) {
        // A wheel in the air hangs fully extended.
        return 1.0f;
    }
    // In the wheel's own space the contact point lies below the centre, so its height is negative.
    // With a contact at -0.6, a radius of 0.4 and a suspension distance of 0.4 the travel is (0.6
    // - 0.4) / 0.4 = 0.5. The test above also keeps this division away from a zero distance.
    const float contactHeight = wheel.Node().InverseTransformPoint(hit.point).y;
    return (-contactHeight - wheel.Radius()) / wheel.SuspensionDistance();
}

void DeliveryTruck::ApplyAntiRoll(engine::WheelCollider& left, engine::WheelCollider& right) {
    bool leftGrounded = false;
    bool rightGrounded = false;
    const float leftTravel = SuspensionTravel(left, leftGrounded);
    const float rightTravel = SuspensionTravel(right, rightGrounded);
    if (!_rigidbody) {
        return;
    }
    // Acts like a stabiliser bar between the two wheels. With travels of 0.7 on the left and 0.4
    // on the right and a strength of 1000 the force is 300: the extended left side is pushed down
    // and the compressed right side up by the same amount, which works against the body's roll.
    const float force = (leftTravel - rightTravel) * _antiRoll;
    // A wheel in the air has nothing to push against, so it gets no force, yet its travel of 1
    // still counts in the difference and raises the force on the grounded side.
    if (leftGrounded) {
        _rigidbody->AddForceAtPosition(left.Node().Up() * -force, left.Node().Position());
    }
    if (rightGrounded) {
        _rigidbody->AddForceAtPosition(right.Node().Up() * force, right.Node().Position());
    }
}

void DeliveryTruck::Break() {
    SetBrakeTorque(BREAKE_TORQUE);
}

void DeliveryTruck::ReleaseBreak() {
    SetBrakeTorque(0.0f);
}

void DeliveryTruck::SetBrakeTorque(float torque) {
    for (const engine::Ref<engine::WheelCollider>* wheel :
         {&_rearLeftWheel, &_rearRightWheel, &_frontLeftWheel, &_frontRightWheel}) {
        if (*wheel) {
            (*wheel)->SetBrakeTorque(torque);
        }
    }
}

// Asking for the angle also moves the route forward: it may step to the next waypoint and it
// refreshes the target. Call it once per steering step and not as a plain getter.
float DeliveryTruck::GetSteerAngle() {
    if (!_isDriving) {
        return 0.0f;
    }
    SetCurrentWaypoint();
    const engine::Vec3 local = Node().InverseTransformPoint(_targetPosition);
    const float distance = glm::length(local);
    // The truck standing exactly on its target has no direction to steer in, and the division
    // below would be by zero.
    if (distance <= 0.0f) {
        return 0.0f;
    }
    // The sideways share of the direction scales the maximum angle. A target at local (3, 0, 4) is
    // 5 away, so 3 / 5 x 30 = 18 degrees to the right; a target straight ahead gives 0 and one on
    // the left a negative angle.
    return local.x / distance * _maxSteeringAngle;
}

void DeliveryTruck::SetCurrentWaypoint() {
    if (!_currentDeliveryRoute) {
        return;
    }
    const std::vector<engine::Vec3>* route = _currentDeliveryRoute->MainRoute();
    if (route == nullptr || route->empty()) {
        return;
    }
    // The distance is taken to the target stored by the last call, swipe offset included, so the
    // truck counts as arrived on its shifted line too. At most one waypoint is passed per call.
    if (glm::distance(Node().Position(), _targetPosition) < WAYPOINTS_THRESHOLD) {
        // The index wraps at the end of the route: with 5 waypoints, 4 is followed by 0.
        _currentWaypoint = (_currentWaypoint + 1) % static_cast<int>(route->size());
    }
    SetTargetPosition();
}

void DeliveryTruck::SetTargetPosition() {
    if (_currentDeliveryRoute) {
        _targetPosition =
            _currentDeliveryRoute->GetWaypointPositon(_currentWaypoint, _currentPathOffset);
    }
}

void DeliveryTruck::ResetCarSettings(bool resetVelocity) {
    if (resetVelocity && _rigidbody) {
        _rigidbody->SetVelocity(engine::VEC3_ZERO);
        _rigidbody->SetAngularVelocity(engine::VEC3_ZERO);
    }
    // Only the front wheels are straightened, as Steer turns no others.
    if (_frontLeftWheel) {
        _frontLeftWheel->SetSteerAngle(0.0f);
    }
    if (_frontRightWheel) {
        _frontRightWheel->SetSteerAngle(0.0f);
    }
}

void DeliveryTruck::UpdateWheelPoses() {
    UpdateWheelPose(_frontLeftWheel.Get(), _frontLeftTransform.Get());
    UpdateWheelPose(_frontRightWheel.Get(), _frontRightTransform.Get());
    UpdateWheelPose(_rearLeftWheel.Get(), _rearLeftTransform.Get());
    UpdateWheelPose(_rearRightWheel.Get(), _rearRightTransfrom.Get());
}

void DeliveryTruck::UpdateWheelPose(engine::WheelCollider* collider, engine::SceneNode* wheel) {
    if (collider == nullptr || wheel == nullptr) {
        return;
    }
    engine::Vec3 position;
    engine::Quat rotation;
    collider->GetWorldPose(position, rotation);
    wheel->SetPositionAndRotation(position, rotation);
}

void DeliveryTruck::TiltInertiaObject(float horizontal, float deltaTime) {
    if (!_interiaObject) {
        return;
    }
    // A full swipe of 1 leans the object 10 degrees about Z (5 x 2 x 1). An input of 0 makes the
    // level pose the goal, so the object swings back step by step when the finger is lifted.
    const engine::Quat tilt = engine::QuatFromEuler(INERTIA_BASE_VALUE * (2.0f * horizontal));
    _interiaObject->SetLocalRotation(
        engine::RotateTowards(_interiaObject->LocalRotation(), tilt, deltaTime * _steerPower));
}

void DeliveryTruck::FinishSwipeTutorial() {
    const GameManager* gameManager = GameManager::Instance();
    // Once the tutorial is completed, swipes no longer reach the tutorial manager.
    if (gameManager == nullptr || gameManager->HasCompletedTutorial()) {
        return;
    }
    if (TutorialManager* tutorial = TutorialManager::Instance()) {
        tutorial->FinishSwipeTutorial();
    }
}

void DeliveryTruck::PlaceAtSpawnPoint() {
    if (_currentDeliveryRoute) {
        Node().SetPositionAndRotation(_currentDeliveryRoute->SpawnPoint(),
                                      engine::QuatFromEuler(CAR_ROTATION));
    }
}

float DeliveryTruck::FrameDeltaTime() const {
    const engine::Scene* scene = GetScene();
    // Outside a scene no time passes, so movement, turning and swipes scaled by this value come to
    // nothing.
    return scene != nullptr ? scene->GetTime().DeltaTime() : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Damage

void DeliveryTruck::DamageTruck(float damage) {
    // Hits count only during a drive. The hit that reaches the maximum may overshoot it, for
    // example 0.9 + 0.3 = 1.2, and further hits are then ignored. A wrecked truck drives on; the
    // failure is decided in FinishCarDelivery.
    if (!_isDriving || _isImmuneToDamage || _damage >= MAX_DAMAGE_AMOUNT) {
        return;
    }
    _damage += damage;
    GameSounds::Play(GameSounds::HIT);
    UpdateTransportedCarsVisuals();
    UpdateTruckVisuals();
    if (_hitAnimation) {
        _hitAnimation->Restart();
    }
    if (GameManager* gameManager = GameManager::Instance()) {
        gameManager->ShakeTruckCamera();
    }
    // Must follow the change of _damage, because the income shown is computed from the price at
    // the present damage.
    RefreshTruckUI();
}

void DeliveryTruck::RepairTruck(float repairAmount) {
    // No test of the damage: a wrecked truck can be repaired.
    if (!_isDriving || _isImmuneToDamage) {
        return;
    }
    _damage -= repairAmount;
    GameSounds::Play(GameSounds::REPAIR);
    UpdateTransportedCarsVisuals();
    UpdateTruckVisuals();
    RefreshTruckUI();
}

// Maps the damage to a level from 0 to 3 that picks the truck's meshes and effects. The limits are
// inclusive: a damage exactly on the first threshold is still level 0.
int DeliveryTruck::DamageLevel() const {
    const auto& thresholds = GameManager::CARS_DAMAGE_THRESHOLD;
    if (_damage <= thresholds[0]) {
        return 0;
    }
    if (_damage <= thresholds[1]) {
        return 1;
    }
    if (_damage <= thresholds[2]) {
        return 2;
    }
    return 3;
}

void DeliveryTruck::UpdateTruckVisuals() {
    RefreshParticles();
    const size_t level = static_cast<size_t>(DamageLevel());
    for (const auto& [holder, visuals] : _visualsDict) {
        // A holder with fewer meshes than levels keeps the mesh it has instead of reading past the
        // end of its list.
        if (holder && level < visuals.meshes.size()) {
            holder->SetMesh(visuals.meshes[level]);
        }
    }
}

void DeliveryTruck::RefreshParticles() {
    const int level = DamageLevel();
    // Smoke belongs to level 2 alone and fire to level 3 alone, so the two are not shown together,
    // and a repair that lowers the level switches them back.
    if (level == 2) {
        ShowSmokeEffect();
    } else {
        HideSmokeEffect();
    }
    if (level == 3) {
        ShowFireEffect();
    } else {
        HideFireEffect();
    }
}

void DeliveryTruck::ShowSmokeEffect() {
    ShowEffect(_smokeEffect);
}

void DeliveryTruck::HideSmokeEffect() {
    HideEffect(_smokeEffect);
}

void DeliveryTruck::ShowFireEffect() {
    ShowEffect(_fireEffect);
}

void DeliveryTruck::HideFireEffect() {
    HideEffect(_fireEffect);
}

void DeliveryTruck::ShowEffect(const engine::Ref<engine::ParticleEffect>& effect) {
    // An effect already shown keeps playing rather than starting over.
    if (!effect || effect->Node().ActiveSelf()) {
        return;
    }
    effect->Node().SetActive(true);
    effect->Play(true);
}

void DeliveryTruck::HideEffect(const engine::Ref<engine::ParticleEffect>& effect) {
    if (effect) {
        effect->Node().SetActive(false);
    }
}

void DeliveryTruck::UpdateTransportedCarsVisuals() {
    for (const engine::Ref<Car>& car : _transportedCars) {
        if (car) {
            car->UpdateCarVisuals(_damage);
        }
    }
}

void DeliveryTruck::StopTruck() {
    // Two stop tweens must not run at once, so an earlier one ends before either mode starts its
    // own.
    _stopTween->Kill();
    if (_usePhysics) {
        // Physics mode ends the drive at once, which halts steering, motor torque and damage; the
        // brakes and the tween below bring the body to rest.
        _isDriving = false;
        _throttle = 0.0f;
        Break();
        if (_rigidbody) {
            // The callbacks hold their own reference to the body and test it on each call, as the
            // body may be gone before the tween ends.
            const engine::Ref<engine::Rigidbody> body = _rigidbody;
            _stopTween =
                engine::Tweens::To(std::function<engine::Vec3()>([body] {
                                       return body ? body->Velocity() : engine::VEC3_ZERO;
                                   }),
                                   std::function<void(engine::Vec3)>([body](engine::Vec3 velocity) {
                                       if (body) {
                                           body->SetVelocity(velocity);
                                       }
                                   }),
                                   engine::VEC3_ZERO, PHYSICS_STOP_TIME);
        }
        // Straightens the front wheels but keeps the velocity, which the tween is still bringing
        // down.
        ResetCarSettings(false);
        return;
    }
    // The truck runs down over a few seconds, still following the route and the swipes.
    _stopTween = engine::Tweens::To(
                     std::function<float()>([this] { return _throttle; }),
                     std::function<void(float)>([this](float throttle) { _throttle = throttle; }),
                     0.0f, SIMPLE_STOP_TIME)
                     .OnComplete([this] { _isDriving = false; });
}

void DeliveryTruck::InitTruckUI() {
    if (_deliveryTruckUI) {
        _deliveryTruckUI->Init(GetTotalIncome());
    }
}

void DeliveryTruck::RefreshTruckUI() {
    if (_deliveryTruckUI) {
        _deliveryTruckUI->Refresh(GetTotalIncome());
    }
}

void DeliveryTruck::HideTruckUI() {
    if (_deliveryTruckUI) {
        _deliveryTruckUI->Hide();
    }
}

// ---------------------------------------------------------------------------------------------
// Loading and selling

std::vector<engine::Ref<engine::SceneNode>> DeliveryTruck::GetProducedCarPath(int carToLoad) const {
    std::vector<engine::Ref<engine::SceneNode>> path;
    // An index outside the spots yields an empty path.
    if (carToLoad < 0 || static_cast<size_t>(carToLoad) >= _carSpots.size()) {
        return path;
    }
    if (carToLoad < FIRST_UPPER_DECK_SPOT) {
        path = _lowerRampPath;
        // The lower deck needs only the ramp path and then the car's own spot.
        path.push_back(_carSpots[static_cast<size_t>(carToLoad)]);
        return path;
    }
    // An upper-deck car enters at the far end and rolls forward past the still empty spots.
    path = _upperRampPath;
    // Walks from the last spot down to the car's own. With 6 spots, car 3 passes 5 and 4 and ends
    // at 3, while car 5 goes straight to 5. This relies on the upper deck being filled in
    // ascending order.
    for (int spot = static_cast<int>(_carSpots.size()) - 1; spot >= carToLoad; --spot) {
        path.push_back(_carSpots[static_cast<size_t>(spot)]);
    }
    return path;
}

void DeliveryTruck::LoadProducedCar(Car& producedCar, int carIndex) {
    if (carIndex < 0 || static_cast<size_t>(carIndex) >= _carSpots.size() ||
        !_carSpots[static_cast<size_t>(carIndex)]) {
        return;
    }
    producedCar.Node().SetParent(_carSpots[static_cast<size_t>(carIndex)].Get(), true);
    // A car counts as loaded from here on, so the test for the last car below includes it. A car
    // refused above for a bad index or an unset spot is not counted.
    _transportedCars.emplace_back(producedCar);
    GameManager* gameManager = GameManager::Instance();
    if (gameManager == nullptr || !IsLastCarLoaded(gameManager->CalculateCarsCount())) {
        return;
    }
    gameManager->StartDelivery();
    // The income display starts only now that the load is complete, so its first figure covers all
    // the cars.
    InitTruckUI();
    if (_currentDeliveryRoute) {
        _currentDeliveryRoute->InitCheckpoints();
    }
    SetupLowerPlatform(false);
}

bool DeliveryTruck::IsLastCarLoaded(int carsCount) const {
    return static_cast<int64_t>(_transportedCars.size()) == carsCount;
}

int64_t DeliveryTruck::GetObstacleAndBoosterCarsPrice(float factor) const {
    const GameManager* gameManager = GameManager::Instance();
    // Uses the number of cars the game manager plans for the delivery, not the number loaded so
    // far, so the price is the same before and after loading.
    const int carsCount = gameManager != nullptr ? gameManager->CalculateCarsCount() : 0;
    return CheckpointPrice(CarPrice(), carsCount, factor);
}

engine::SceneNode* DeliveryTruck::GetCustomerSpot() const {
    // The last node of the path to the customers is both where a sold car stops and where the
    // queue is measured from.
    return _carPathToCustomersQueque.empty() ? nullptr : _carPathToCustomersQueque.back().Get();
}

void DeliveryTruck::FinishCarDelivery() {
    // Called by the route's finish: the stop and the sale are this truck's.
    const engine::WorkOwner::Scope owner(*this);
    StopTruck();
    // A failed delivery skips the sale altogether and goes straight to the failure panel.
    if (IsDeliverySuccess()) {
        _sellingRoutine = StartRoutine(StartSellingCars());
    } else if (GameManager* gameManager = GameManager::Instance()) {
        gameManager->ShowDeliveryFailedPanel();
    }
    HideTruckUI();
}

void DeliveryTruck::RestartDelivery() {
    // Called from the result panel's restart: the delayed drive is this truck's.
    const engine::WorkOwner::Scope owner(*this);
    // The failed drive may still be running down: end it here, so the truck waits at the spawn
    // point for its new drive instead of rolling on with what is left of its speed.
    _stopTween->Kill();
    _isDriving = false;
    if (_usePhysics) {
        ResetCarSettings(true);
        ReleaseBreak();
    }
    _isImmuneToDamage = false;
    // The damage is cleared before the display and the visuals are updated, as both are derived
    // from it. Unlike Init, a restart keeps the loaded cars, so the same load is driven again.
    _damage = 0.0f;
    _currentPathOffset = 0.0f;
    _currentWaypoint = 0;
    InitTruckUI();
    UpdateTransportedCarsVisuals();
    UpdateTruckVisuals();
    PlaceAtSpawnPoint();
    SimulateTraffic();
    // The handle is kept so that Init can cancel the start if a new delivery begins within the
    // delay.
    _restartDriveCall = engine::Tweens::DelayedCall(
        RESTART_DRIVE_DELAY, [this] { StartDrive(); }, true);
}

int64_t DeliveryTruck::GetTotalIncome() const {
    return LoadIncome(CarPrice(), _transportedCars.size());
}

int64_t DeliveryTruck::CarPrice() const {
    const FactoryManager* factory = FactoryManager::Instance();
    return factory != nullptr ? factory->GetCurrentCarPrice(_damage) : 0;
}

void DeliveryTruck::SetupLowerPlatform(bool state) {
    if (_ramp) {
        _ramp->SetActive(state);
    }
}

void DeliveryTruck::ClearTransportedCars() {
    // The sale sequence is killed before the cars are destroyed, because its remaining steps
    // animate these very cars.
    _sellCarsSeq->Kill();
    _sellCarsSeq = engine::Tween{};
    for (const engine::Ref<Car>& car : _transportedCars) {
        if (car) {
            DestroyNode(*car);
        }
    }
    _transportedCars.clear();
}

void DeliveryTruck::ClearCustomers() {
    for (const engine::Ref<Citizen>& customer : _customerQueque) {
        if (customer) {
            DestroyNode(*customer);
        }
    }
    _customerQueque.clear();
}

engine::Routine DeliveryTruck::StartSellingCars() {
    InitCustomersQueque();
    co_await engine::WaitSeconds{SELL_START_DELAY};
    // The income is read once after the wait and passed by value through the whole sale, so the
    // success panel shows this figure.
    const int64_t totalIncome = GetTotalIncome();
    if (GameManager* gameManager = GameManager::Instance()) {
        gameManager->StartSellingCars();
    }
    ShowSellingCarsAnimation(totalIncome);
}

void DeliveryTruck::InitCustomersQueque() {
    const GameManager* gameManager = GameManager::Instance();
    const engine::SceneNode* spot = GetCustomerSpot();
    if (gameManager == nullptr || spot == nullptr) {
        return;
    }
    // Everybody in the queue faces the truck.
    const engine::Quat facing = engine::LookRotation(Node().Position() - spot->Position());
    // One customer is created for each car on the truck, and the queue order matches the order of
    // sale: the front customer takes the first car sold.
    for (size_t i = 0; i < _transportedCars.size(); ++i) {
        const engine::Ref<Citizen> customerTemplate = gameManager->GetRandomCitizenTemplate();
        if (!customerTemplate) {
            return;
        }
        Citizen& customer = GetScene()->Instantiate(*customerTemplate, &Node());
        customer.Init(QueuePlace(static_cast<int>(i)), facing, CUSTOMER_SCALE);
        _customerQueque.emplace_back(customer);
    }
}

engine::Vec3 DeliveryTruck::QueuePlace(int index) const {
    const engine::SceneNode* spot = GetCustomerSpot();
    const engine::Vec3 origin = spot != nullptr ? spot->Position() : Node().Position();
    // Places are spaced along Z from the customer spot: place 0 is at -1.5, place 1 at -2.15 and
    // place 2 at -2.8.
    return origin + CUSTOMER_QUEUE_OFFSET + CUSTOMER_OFFSET * static_cast<float>(index);
}

void DeliveryTruck::ShowSellingCarsAnimation(int64_t totalIncome) {
    if (_carPathToCustomersQueque.empty() || !_carPathToCustomersQueque.front()) {
        return;
    }
    engine::SceneNode& landing = *_carPathToCustomersQueque.front();
    engine::TweenSequence sequence = engine::Tweens::Sequence();
    // The last car loaded is the first sold.
    for (size_t i = _transportedCars.size(); i-- > 0;) {
        const engine::Ref<Car> car = _transportedCars[i];
        const bool isLast = i == 0;
        const auto landed = [this, car, isLast, totalIncome] {
            OnSoldCarLanded(car, isLast, totalIncome);
        };
        if (car) {
            sequence.Append(CurvedPathAnimation::AnimateSimple(
                car->Node(), landing, SOLD_CAR_ARC_TIME, SOLD_CAR_SCALE, landed, SOLD_CAR_LIFT,
                engine::Ease::InCubic));
        } else {
            // A missing car still gets its callback in the sequence, so the step that carries
            // isLast is not lost.
            sequence.AppendCallback(landed);
        }
        // The pause stands between cars only. Three cars take three lifts and two pauses, 3 x 0.4
        // + 2 x 0.75 = 2.7 seconds.
        if (i > 0) {
            sequence.AppendInterval(SOLD_CAR_INTERVAL);
        }
    }
    // Kept as a member so that ClearTransportedCars can stop the sale midway.
    _sellCarsSeq = sequence;
}

void DeliveryTruck::OnSoldCarLanded(const engine::Ref<Car>& car, bool isLast, int64_t totalIncome) {
    if (car) {
        AnimateCarToQueque(*car, isLast, totalIncome);
    } else if (isLast) {
        // A car lost on the way must not keep the result from the player.
        ShowDeliverySucceedPanel(totalIncome);
    }
}

void DeliveryTruck::AnimateCarToQueque(Car& car, bool isLast, int64_t totalIncome) {
    // The ride ends later, so the callback holds a reference it can test instead of the plain
    // Car&, which could dangle by then.
    const engine::Ref<Car> carRef(car);
    RideSoldCar(
        car, _carPathToCustomersQueque,
        [this, carRef, isLast, totalIncome] {
            if (carRef) {
                // The customer is sent to the car's position while the car still stands at the
                // spot; DriveAway comes second and holds the car back for its delay.
                AnimateQueue(*carRef);
                DriveAway(*carRef);
            }
            if (isLast) {
                ShowDeliverySucceedPanel(totalIncome);
            }
        },
        0.0f);
}

void DeliveryTruck::ShowDeliverySucceedPanel(int64_t totalIncome) {
    if (GameManager* gameManager = GameManager::Instance()) {
        gameManager->ShowDeliverySucceedPanel(totalIncome);
    }
}

void DeliveryTruck::AnimateQueue(Car& car) {
    if (_customerQueque.empty()) {
        return;
    }
    const engine::Ref<Citizen> customer =
        CollectionsExtensions::RemoveAndGetItem(_customerQueque, 0);
    if (customer) {
        const engine::Ref<Car> carRef(car);
        customer->MoveTo(car.Node().Position(), [customer, carRef] {
            if (!customer) {
                return;
            }
            // The bills appear at the car if it still exists, otherwise at the customer, whose
            // position has to be read before its node is destroyed.
            const engine::Vec3 burstAt =
                carRef ? carRef->Node().Position() : customer->Node().Position();
            DestroyNode(*customer);
            ShowDollarBills(burstAt);
        });
    }
    // The queue steps forward by one place.
    for (size_t i = 0; i < _customerQueque.size(); ++i) {
        // The customer now at index 0 walks from -2.15 to -1.5 on Z, and those behind follow by
        // the same 0.65.
        if (_customerQueque[i]) {
            _customerQueque[i]->MoveTo(QueuePlace(static_cast<int>(i)), {});
        }
    }
}

void DeliveryTruck::ShowDollarBills(engine::Vec3 position) {
    GameSounds::Play(GameSounds::SOLD);
    const GameManager* gameManager = GameManager::Instance();
    if (gameManager == nullptr) {
        return;
    }
    if (const engine::Ref<DollarbillsEffect> effect = gameManager->GetDollarbillsEffectTemplate()) {
        // The effect comes from a pool reached through the template, so a sale need not build a
        // new one each time.
        effect->GetPooledInstance<DollarbillsEffect>().Show(position);
    }
}

void DeliveryTruck::DriveAway(Car& car) {
    const engine::Ref<Car> carRef(car);
    // The car stays listed until the next Init empties the load.
    RideSoldCar(
        car, _driveAwayPath,
        [carRef] {
            if (carRef) {
                DestroyNode(*carRef);
            }
        },
        DRIVE_AWAY_DELAY);
}

void DeliveryTruck::RideSoldCar(Car& car, const std::vector<engine::Ref<engine::SceneNode>>& path,
                                std::function<void()> onArrived, float delay) {
    // The nodes are turned into positions when the ride is requested, so later movement of the
    // nodes does not bend its path.
    car.Transport(BehaviourExtensions::Positions(path), {}, std::move(onArrived), SOLD_CAR_SPEED,
                  {}, delay);
}

}  // namespace game
