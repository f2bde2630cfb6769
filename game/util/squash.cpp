/*
 * Shrinks or stretches the node and brings it back, relative to the scale captured in Awake;
 * disabling it midway restores that scale.
 */
#include "game/util/squash.h"

#include "engine/scene/scene_node.h"
#include "engine/tween/tweens.h"

namespace game {

void Squash::Awake() {
    _restScale = Node().LocalScale();
}

void Squash::OnDisable() {
    BackToRest();
}

void Squash::BackToRest() {
    _tween->Kill();
    Node().SetLocalScale(_restScale);
}

void Squash::Play() {
    // Without this, a replay midway would start from a half-squashed scale.
    BackToRest();
    // Two yoyo loops of half length: 0.4 seconds gives 0.2 out and 0.2 back.
    _tween = engine::Tweens::Scale(engine::Ref<engine::SceneNode>(Node()),
                                   _restScale * _squashedScale, _seconds * 0.5f)
                 .SetEase(engine::Ease::OutQuad)
                 .SetLoops(2, engine::LoopType::Yoyo)
                 .SetLink(Node());
}

bool Squash::IsPlaying() const {
    return _tween->IsActive();
}

}  // namespace game
