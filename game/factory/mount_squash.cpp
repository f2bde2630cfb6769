/*
 * Plays the squash of the car being built when the arm's clip reports a mounted part, finding the
 * car through the factory at that moment.
 */
#include "game/factory/mount_squash.h"

#include "engine/scene/scene_node.h"
#include "game/factory/car.h"
#include "game/factory/factory_manager.h"
#include "game/factory/robotic_arm.h"
#include "game/util/squash.h"

namespace game {

bool MountSquash::OnAnimationEvent(std::string_view name, const engine::AnimationEventArgs&) {
    if (name != RoboticArm::MOUNT_PART_EVENT) {
        return false;
    }
    const FactoryManager* factory = FactoryManager::Instance();
    Car* car = factory != nullptr ? factory->CurrentCar().Get() : nullptr;
    if (car == nullptr) {
        return false;
    }
    if (Squash* squash = car->Node().GetComponent<Squash>()) {
        squash->Play();
    }
    // Every path returns false, so this receiver never claims the event.
    return false;
}

}  // namespace game
