/*
 * Drives one arm through a work cycle whose timing belongs to the animation clip. The station sets
 * the part index, then starts the work; from there the clip's events show the part, mount it and
 * end the cycle, and two raised events carry the results back to the station. The part index and
 * the working flag are the state these steps share. Clips can be swapped per car body, matched by
 * name.
 */
#include "game/factory/robotic_arm.h"

#include <memory>
#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_overrides.h"
#include "engine/animation/animator_system.h"
#include "game/core/game_manager.h"
#include "game/core/game_sounds.h"

namespace game {

int RoboticArm::WorkTrigger() {
    // Hashed once, on the first call, and reused by every arm.
    static const int WORK_TRIGGER_ID = engine::Animator::StringToHash(WORK_TRIGGER);
    return WORK_TRIGGER_ID;
}

void RoboticArm::Awake() {
    _animator = Node().GetComponent<engine::Animator>();
}

void RoboticArm::Work() {
    // Set here and not by the clip, so the arm counts as busy from the call on; FinishWork clears
    // it.
    _isWorking = true;
    GameSounds::Play(GameSounds::ARM);
    if (_animator) {
        _animator->SetTrigger(WorkTrigger());
    }
}

void RoboticArm::SetCurrentPartActive(bool active) const {
    // The index comes from outside and may not fit the list: with three parts only 0 to 2 pass,
    // and an empty list shows nothing.
    if (_currentPartIndex < 0 || static_cast<size_t>(_currentPartIndex) >= _parts.size()) {
        return;
    }
    if (const engine::Ref<engine::SceneNode>& part = _parts[_currentPartIndex]) {
        part->SetActive(active);
    }
}

void RoboticArm::ShowCurrentPart() {
    SetCurrentPartActive(true);
}

void RoboticArm::MountPart() {
    // The arm's own part is hidden before the event is raised, so listeners add theirs to the car
    // with the arm already empty. An index without a part still raises the event.
    SetCurrentPartActive(false);
    GameSounds::Play(GameSounds::MOUNT);
    _onPartAssemblyDone.Raise(_currentPartIndex);
}

void RoboticArm::HideCurrentPart() {
    SetCurrentPartActive(false);
}

void RoboticArm::FinishWork() {
    // Listeners still see the arm at work: the station asks before it sends the car on.
    _onWorkFinished.Raise();
    _isWorking = false;
}

void RoboticArm::OverrideAnimationBaseOnCarType(BodyType carType,
                                                AssemblyLineStage assemblyLineStage) {
    GameManager* gameManager = GameManager::Instance();
    if (gameManager == nullptr) {
        return;
    }
    const std::string overrideSet =
        gameManager->GetAnimationOverrideSet(carType, assemblyLineStage);
    if (!overrideSet.empty()) {
        ApplyAnimationOverrideSet(overrideSet);
    }
}

void RoboticArm::ApplyAnimationOverrideSet(std::string_view overrideSetFile) {
    engine::AnimatorSystem* animators = engine::AnimatorSystem::Current();
    if (!_animator || _animator->Controller() == nullptr || animators == nullptr) {
        return;
    }
    engine::AnimationLibrary& library = animators->Library();
    std::string error;
    engine::AnimatorOverrides overrides;
    // A file without any clip of the controller's (or one that cannot be read) changes nothing.
    bool readable = false;
    for (const engine::AnimatorState& state : _animator->Controller()->States()) {
        if (state.clip == nullptr) {
            continue;
        }
        // A clip named Mount in the set arm.anim is looked up as "arm.anim#Mount".
        const std::string reference = std::string(overrideSetFile) + "#" + state.clip->Name();
        error.clear();
        if (auto replacement = library.GetClip(reference, error)) {
            overrides.Set(state.clip->Name(), std::move(replacement));
            readable = true;
        }
    }
    // One match is enough: if one of three clips is found, the set is applied with that single
    // entry.
    if (readable) {
        _animator->SetOverrideClips(overrides);
    }
}

bool RoboticArm::OnAnimationEvent(std::string_view name, const engine::AnimationEventArgs&) {
    if (name == SHOW_CURRENT_PART_EVENT) {
        ShowCurrentPart();
    } else if (name == MOUNT_PART_EVENT) {
        MountPart();
    } else if (name == HIDE_CURRENT_PART_EVENT) {
        HideCurrentPart();
    } else if (name == FINISH_WORK_EVENT) {
        FinishWork();
    } else {
        return false;
    }
    return true;
}

}  // namespace game
