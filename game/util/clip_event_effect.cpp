/*
 * Plays the effect on a matching event; the returned claim does not depend on it.
 */
#include "game/util/clip_event_effect.h"

namespace game {

bool ClipEventEffect::OnAnimationEvent(std::string_view name, const engine::AnimationEventArgs&) {
    if (name != _event) {
        return false;
    }
    if (_effect) {
        _effect->Play(true);
    }
    return _claimsEvent;
}

}  // namespace game
