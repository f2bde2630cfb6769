// One person of the roadside crowd or of the customers' queue: plays cheering, booing, idle and
// walking animations and, in a wave, shows one emoji.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace game {

class Citizen : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "Citizen";
    static constexpr float EMOJI_INTERVAL_MIN = 3.0f;
    static constexpr float EMOJI_INTERVAL_MAX = 6.0f;
    static constexpr float MOVE_TIME = 0.5f;
    // The chance, at each check of the emoji routine, that the emoji is shown.
    static constexpr float EMOJI_CHANCE = 0.85f;
    static constexpr std::array<std::string_view, 5> SUCCESS_ANIMATIONS_TRIGGERS{
        "Wave", "Cheer", "Victory", "Clap", "VictoryTwoHands"};
    static constexpr std::array<std::string_view, 6> FAIL_ANIMATIONS_TRIGGERS{
        "Defeat_v1", "Defeat_v2", "Defeat_v3", "Yelling", "StandingYell", "Laughing"};
    static constexpr std::string_view IDLE_TRIGGER = "Idle";
    static constexpr std::string_view IDLE_STATE = "Idle";
    static constexpr std::string_view IS_WALKING_PARAM = "IsWalking";

    template <class V>
    void VisitFields(V& v) {
        v("_animator", _animator);
    }

    // Places the citizen; its idle loop starts at a phase of its own, taken from where it stands,
    // so that a crowd never breathes and sways as one.
    void Init(engine::Vec3 pos, engine::Quat rot, std::optional<engine::Vec3> scale = std::nullopt);
    // The idle loop's start for a citizen standing at `pos`, in clip lengths, in [0, 1).
    static float IdlePhase(engine::Vec3 pos);
    void ShowEmoji(bool isDeliverySuccess);
    void ShowEmoji();
    void HideEmoji();
    void ShowIdle();
    void StartCheering();
    void StartDiscouraging();
    void MoveTo(engine::Vec3 target, std::function<void()> onComplete);
    bool IsShowingEmoji() const { return _isShowingEmoji; }

private:
    engine::Routine ShowEmojiRoutine(bool isDeliverySuccess);
    // Shows a pooled emoji of the game's templates on this citizen; false when there is none.
    bool TryShowEmojiEffect(bool isDeliverySuccess);

    engine::Ref<engine::Animator> _animator;
    bool _isShowingEmoji = false;
    engine::RoutineHandle _emojiRoutine;
};

}  // namespace game
