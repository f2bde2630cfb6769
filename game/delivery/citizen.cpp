#include "game/delivery/citizen.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void Citizen::Init(engine::Vec3 pos, engine::Quat rot, std::optional<engine::Vec3> scale) {}
void Citizen::ShowEmoji(bool isDeliverySuccess) {}
void Citizen::ShowEmoji() {}
void Citizen::HideEmoji() {}
void Citizen::ShowIdle() {}
void Citizen::StartCheering() {}
void Citizen::StartDiscouraging() {}
void Citizen::MoveTo(engine::Vec3 target, std::function<void()> onComplete) {}
engine::Routine Citizen::ShowEmojiRoutine(bool isDeliverySuccess) {
    return {};
}

}  // namespace game
