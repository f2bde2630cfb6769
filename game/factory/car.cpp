/*
 * Carries a car through assembly and riding: parts are instantiated under fixed mounting nodes,
 * and movement is a path tween whose start and end callbacks switch the wheel spins on and off.
 * The list of spins is the state these steps share: waking and mounting append to it, while
 * riding, stopping and destruction walk through it. The assembly stage decides whether waypoint
 * callbacks steer the front wheels, so a car has to receive its engine before it reacts to them.
 * Damage visuals stand apart and depend on nothing but the value passed in.
 */
#include "game/factory/car.h"

#include <array>
#include <utility>

#include "engine/math/rotation.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_node.h"
#include "engine/tween/tweens.h"
#include "game/core/game_manager.h"
#include "game/core/game_sounds.h"
#include "game/util/behaviour_extensions.h"

namespace game {

namespace {

// The spin of one wheel, stopped where it is. A spin whose tween does not exist yet (a wheel
// mounted this frame) is made and paused at once, so that its own autoplay cannot start it later.
void PauseSpin(engine::TweenAnimation& spin) {
    if (!spin.GetTween().IsActive()) {
        spin.Play();
    }
    spin.Pause();
}

// Index into a damage-ordered list of four meshes.
size_t DamageLevel(float damage) {
    const auto& thresholds = GameManager::CARS_DAMAGE_THRESHOLD;
    // The last threshold (1) is not consulted: everything above the third shows the wreck.
    for (size_t level = 0; level + 1 < thresholds.size(); ++level) {
        // Limits are inclusive. With the limits 0, 0.5 and 0.75, a damage of 0.5 stops at level 1,
        // while 0.6 goes on to level 2.
        if (damage <= thresholds[level]) {
            return level;
        }
    }
    // A damage of 0.8 fails all three tests and ends here with index 3.
    return thresholds.size() - 1;
}

}  // namespace

// The spin list and both steering tweens are absent from this list and start out empty. The stage
// is copied, so a copy of a finished car steers without mounting an engine itself. A new field
// that copies must keep has to be added here by hand.
Car::Car(const Car& other)
    : engine::Component(other),
      _bodyType(other._bodyType),
      _frontLeftWheelPosition(other._frontLeftWheelPosition),
      _frontRightWheelPosition(other._frontRightWheelPosition),
      _rearLeftWheelPosition(other._rearLeftWheelPosition),
      _rearRightWheelPosition(other._rearRightWheelPosition),
      _engineVisual(other._engineVisual),
      _carVisualsDict(other._carVisualsDict),
      _isEngineInBack(other._isEngineInBack),
      _currentAssemblyLineStage(other._currentAssemblyLineStage) {}

void Car::Awake() {
    CollectMountedWheelAnimations();
}

// Rebuilds the spin list from the node tree, taking the direct children of the four mounting nodes
// as wheels. It appends, so it relies on the list being empty when the car wakes. A car without
// wheels ends up with an empty list, and the stop at the end does nothing.
void Car::CollectMountedWheelAnimations() {
    // Mounting order: rear-left, rear-right, front-right, front-left.
    const std::array<const engine::Ref<engine::SceneNode>*, 4> positions{
        &_rearLeftWheelPosition, &_rearRightWheelPosition, &_frontRightWheelPosition,
        &_frontLeftWheelPosition};
    for (const engine::Ref<engine::SceneNode>* position : positions) {
        engine::SceneNode* node = position->Get();
        if (node == nullptr) {
            continue;
        }
        for (size_t i = 0; i < node->ChildCount(); ++i) {
            AddWheelAnimation(node->Child(i));
        }
    }
    // A copy's wheels stand still until its first transport, as the original's did.
    StopRotateWheels();
}

void Car::Init(engine::Vec3 position, engine::Quat rotation) {
    // Has to come before MountEngine, which shows this node again.
    if (_engineVisual) {
        _engineVisual->SetActive(false);
    }
    Node().SetPositionAndRotation(position, rotation);
}

void Car::OpenHood() {
    engine::Tweens::PlayById(OPEN_HOOD_ID);
}

void Car::CloseHood() {
    // Reaches the tweens by id, as OpenHood does, so it is not tied to this car's node either.
    engine::Tweens::PlayById(CLOSE_HOOD_ID);
}

void Car::UpdateCarVisuals(float damage) {
    const size_t level = DamageLevel(damage);
    for (const auto& [holder, visuals] : _carVisualsDict) {
        // A holder whose list is too short for this level keeps the mesh it has.
        if (holder && level < visuals.meshes.size()) {
            holder->SetMesh(visuals.meshes[level]);
        }
    }
}

void Car::MountEngine() {
    // From this stage on OnWaypointChanged reacts, and the factory's next transport becomes the
    // ride to the truck.
    _currentAssemblyLineStage = AssemblyLineStage::Engine;
    if (_engineVisual) {
        _engineVisual->SetActive(true);
    }
    CloseHood();
}

void Car::MountWheels(const WheelsData& wheels, bool mountRearWheels) {
    // A body without an entry of its own gets its wheels at scale 1.
    const auto scaleEntry = wheels.customWheelScaleData.find(_bodyType);
    const engine::Vec3 scale =
        scaleEntry != wheels.customWheelScaleData.end() ? scaleEntry->second : engine::Vec3(1.0f);
    if (mountRearWheels) {
        MountWheel(wheels.rearLeftWheel, _rearLeftWheelPosition, scale);
        MountWheel(wheels.rearRightWheel, _rearRightWheelPosition, scale);
        return;
    }
    MountWheel(wheels.frontRightWheel, _frontRightWheelPosition, scale);
    MountWheel(wheels.frontLeftWheel, _frontLeftWheelPosition, scale);
    StopRotateWheels();
}

void Car::MountWheel(const engine::Ref<engine::SceneNode>& wheelTemplate,
                     const engine::Ref<engine::SceneNode>& wheelPosition, engine::Vec3 scale) {
    engine::Scene* scene = GetScene();
    if (scene == nullptr || !wheelTemplate || !wheelPosition) {
        return;
    }
    // The wheel becomes a child of its mounting node. CollectMountedWheelAnimations depends on
    // that to find the wheels of a copied car.
    engine::SceneNode& wheel = scene->Instantiate(*wheelTemplate, wheelPosition.Get());
    wheel.SetLocalScale(scale);
    AddWheelAnimation(wheel);
}

void Car::AddWheelAnimation(engine::SceneNode& wheel) {
    // One spin is kept per wheel. A wheel without any is still mounted but does not turn during
    // rides.
    if (auto* spin = wheel.GetComponentInChildren<engine::TweenAnimation>(true)) {
        _wheelsAnimations.emplace_back(spin);
    }
}

void Car::RotateWheels() {
    for (const engine::Ref<engine::TweenAnimation>& spin : _wheelsAnimations) {
        // The reference is empty when the wheel has been destroyed since it was mounted.
        if (spin) {
            spin->Play();
        }
    }
}

void Car::StopRotateWheels() {
    for (const engine::Ref<engine::TweenAnimation>& spin : _wheelsAnimations) {
        if (spin) {
            PauseSpin(*spin);
        }
    }
}

engine::Tween Car::Transport(std::vector<engine::Vec3> assemblyLineStagePath,
                             std::function<void()> onStart, std::function<void()> onComplete,
                             float speed, std::function<void(int)> onWaypointChanged, float delay) {
    // The ride is the caller's work, with the caller's callbacks; the car may be gone meanwhile.
    const engine::Ref<Car> self(this);
    auto started = [self, onStart = std::move(onStart)] {
        GameSounds::Play(GameSounds::RIDE);
        if (onStart) {
            onStart();
        }
        if (self) {
            self->RotateWheels();
        }
    };
    // The caller's callback runs first and may destroy the car, so the reference is tested after
    // it and not before. The caller hears of the arrival even when the car is already gone.
    auto arrived = [self, onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete();
        }
        if (self) {
            self->StopRotateWheels();
        }
    };
    return BehaviourExtensions::DoPath(
        Node(), std::move(assemblyLineStagePath), speed, std::move(started), std::move(arrived),
        std::move(onWaypointChanged), delay, engine::PathType::CatmullRom);
}

void Car::OnWaypointChanged(int waypoint) {
    if (_currentAssemblyLineStage != AssemblyLineStage::Engine) {
        return;
    }
    if (waypoint == STEER_WAYPOINT) {
        SteerFrontWheels(engine::QuatFromEuler(FRONT_WHEELS_ROTATION_ANGLE));
    } else if (waypoint == STRAIGHTEN_WAYPOINT) {
        SteerFrontWheels(engine::QUAT_IDENTITY);
    }
}

// The array holds pointers to the members, so a tween stored through it is the one the next call
// kills: the turn begun at waypoint 3 is ended by the call at waypoint 5 if it is still running.
void Car::SteerFrontWheels(engine::Quat localRotation) {
    // A new turn replaces one still running, so the two never fight over the node.
    const std::array<std::pair<engine::Ref<engine::SceneNode>*, engine::Unshared<engine::Tween>*>,
                     2>
        wheels{{{&_frontLeftWheelPosition, &_frontLeftSteering},
                {&_frontRightWheelPosition, &_frontRightSteering}}};
    for (const auto& [position, steering] : wheels) {
        // Done before the node is tested, so an old turn ends even when its node is gone.
        steering->Get().Kill();
        if (*position) {
            *steering = engine::Tweens::LocalRotate(*position, localRotation,
                                                    FRONT_WHEELS_ROTATION_ANIM_TIME);
        }
    }
}

void Car::OnDestroy() {
    for (const engine::Ref<engine::TweenAnimation>& spin : _wheelsAnimations) {
        if (spin) {
            spin->Kill();
        }
    }
}

}  // namespace game
