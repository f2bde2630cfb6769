#include "game/factory/robotic_arm.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void RoboticArm::Work() {}
void RoboticArm::ShowCurrentPart() {}
void RoboticArm::MountPart() {}
void RoboticArm::HideCurrentPart() {}
void RoboticArm::FinishWork() {}
void RoboticArm::OverrideAnimationBaseOnCarType(BodyType carType,
                                                AssemblyLineStage assemblyLineStage) {}
bool RoboticArm::OnAnimationEvent(std::string_view name, const engine::AnimationEventArgs& args) {
    return {};
}
void RoboticArm::Awake() {}

}  // namespace game
