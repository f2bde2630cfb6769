#include "game/util/emoji_effect.h"

#include "engine/scene/scene_node.h"
#include "game/delivery/citizen.h"

namespace game {

void EmojiEffect::Show(engine::Ref<Citizen> currentCitizen) {
    if (!currentCitizen || currentCitizen->Node().IsBeingDestroyed()) {
        ReturnToPool();
        return;
    }
    _currentCitizen = currentCitizen;
    currentCitizen->ShowEmoji();
    // Placed once: the burst stays where the citizen stood when it began.
    PlayAt(currentCitizen->Node().Position() + EMOJI_EFFECT_OFFSET);
}

void EmojiEffect::ReturnToPool() {
    if (Citizen* citizen = _currentCitizen.Get()) {
        citizen->HideEmoji();
    }
    _currentCitizen.Reset();
    PooledObject::ReturnToPool();
}

}  // namespace game
