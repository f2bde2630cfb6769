/*
 * Places a crowd member, drives its animator and runs the routine that shows its emoji.
 * ShowEmoji(bool) starts ShowEmojiRoutine, which rolls at random intervals and, on success, shows
 * a pooled effect and triggers a matching animation. The flag _isShowingEmoji, set by ShowEmoji()
 * and cleared by HideEmoji(), keeps the routine from showing a second effect meanwhile. Animator
 * calls are skipped when the node has no animator, so the movement and emoji steps still run
 * without one.
 */
#include "game/delivery/citizen.h"

#include <cmath>
#include <utility>

#include "engine/scene/scene_node.h"
#include "engine/tween/tweens.h"
#include "game/core/game_manager.h"
#include "game/util/emoji_effect.h"
#include "game/util/randomizer.h"

namespace game {
namespace {

template <size_t N>
std::array<int, N> Hashes(const std::array<std::string_view, N>& names) {
    std::array<int, N> ids{};
    for (size_t i = 0; i < N; ++i) {
        ids[i] = engine::Animator::StringToHash(names[i]);
    }
    return ids;
}

// Animator ids, computed once for the class.
const std::array<int, Citizen::SUCCESS_ANIMATIONS_TRIGGERS.size()>& SuccessTriggerIds() {
    static const auto ids = Hashes(Citizen::SUCCESS_ANIMATIONS_TRIGGERS);
    return ids;
}
const std::array<int, Citizen::FAIL_ANIMATIONS_TRIGGERS.size()>& FailTriggerIds() {
    static const auto ids = Hashes(Citizen::FAIL_ANIMATIONS_TRIGGERS);
    return ids;
}
int IdleTriggerId() {
    static const int id = engine::Animator::StringToHash(Citizen::IDLE_TRIGGER);
    return id;
}
int IsWalkingParamId() {
    static const int id = engine::Animator::StringToHash(Citizen::IS_WALKING_PARAM);
    return id;
}

}  // namespace

void Citizen::Init(engine::Vec3 pos, engine::Quat rot, std::optional<engine::Vec3> scale) {
    if (!_animator) {
        _animator = Node().GetComponent<engine::Animator>();
    }
    Node().SetPositionAndRotation(pos, rot);
    if (scale) {
        Node().SetLocalScale(*scale);
    }
    if (_animator) {
        _animator->Play(IDLE_STATE, IdlePhase(pos));
    }
}

// Weights the position and keeps the fractional part: x = 1, z = 0 gives 0.37 and x = 2 gives
// 0.74. Subtracting the floor also keeps negative positions in range: x = -1 gives -0.37 + 1 =
// 0.63.
float Citizen::IdlePhase(engine::Vec3 pos) {
    // Neighbours a metre apart start far apart in the loop.
    const float phase = pos.x * 0.37f + pos.z * 0.61f;
    return phase - std::floor(phase);
}

void Citizen::ShowEmoji(bool isDeliverySuccess) {
    // A routine still running under the previous handle is left to run out.
    _emojiRoutine = StartRoutine(ShowEmojiRoutine(isDeliverySuccess));
}

void Citizen::ShowEmoji() {
    _isShowingEmoji = true;
}

void Citizen::HideEmoji() {
    _isShowingEmoji = false;
    if (!_emojiRoutine.IsEmpty()) {
        StopRoutine(_emojiRoutine);
        _emojiRoutine.Clear();
    }
}

void Citizen::ShowIdle() {
    if (_animator) {
        _animator->SetTrigger(IdleTriggerId());
    }
    // Also stops the emoji routine, which could otherwise trigger another cheer or boo after the
    // idle.
    HideEmoji();
}

void Citizen::StartCheering() {
    if (_animator) {
        _animator->SetTrigger(Randomizer::GetRandomElement(SuccessTriggerIds()));
    }
}

void Citizen::StartDiscouraging() {
    if (_animator) {
        _animator->SetTrigger(Randomizer::GetRandomElement(FailTriggerIds()));
    }
}

void Citizen::MoveTo(engine::Vec3 target, std::function<void()> onComplete) {
    if (_animator) {
        _animator->SetBool(IsWalkingParamId(), true);
    }
    // The move is the caller's work, whose callback may outlive this citizen.
    const engine::Ref<Citizen> self(this);
    engine::Tweens::Move(Node(), target, MOVE_TIME)
        .OnComplete([self, onComplete = std::move(onComplete)] {
            if (self && self->_animator) {
                self->_animator->SetBool(IsWalkingParamId(), false);
            }
            // Outside the check on self, so the caller is told even when the citizen is gone; an
            // empty std::function would throw if called.
            if (onComplete) {
                onComplete();
            }
        });
}

bool Citizen::TryShowEmojiEffect(bool isDeliverySuccess) {
    const GameManager* gameManager = GameManager::Instance();
    if (gameManager == nullptr) {
        return false;
    }
    const engine::Ref<EmojiEffect> effectTemplate =
        gameManager->GetRandomEmojiEffect(isDeliverySuccess);
    if (!effectTemplate) {
        return false;
    }
    effectTemplate->GetPooledInstance<EmojiEffect>().Show(this);
    return true;
}

engine::Routine Citizen::ShowEmojiRoutine(bool isDeliverySuccess) {
    // Ends when the emoji's effect returns to its pool and hides it (HideEmoji stops this).
    while (true) {
        // The order matters: the effect is tried last, so none is taken from the pool while an
        // emoji is up or when the roll fails.
        if (!_isShowingEmoji && Randomizer::GetRandomDecision(EMOJI_CHANCE) &&
            TryShowEmojiEffect(isDeliverySuccess)) {
            if (isDeliverySuccess) {
                StartCheering();
            } else {
                StartDiscouraging();
            }
        }
        // Reached on every pass, so a failed roll or a missing template is tried again after 3 to
        // 6 seconds.
        co_await engine::WaitSeconds{
            Randomizer::GetRandomNumber(EMOJI_INTERVAL_MIN, EMOJI_INTERVAL_MAX)};
    }
}

}  // namespace game
