/*
 * Reads a node's rotation in Begin, lets the derived class fix the ends in the record, and writes
 * what At computes on each Apply. `_world` picks the space for both reading and writing, so the
 * two agree.
 */
#include "engine/tween/rotation_behaviour.h"

namespace engine {

bool RotationBehaviour::Begin(const TweenContext& tween, float& measure) const {
    SceneNode* node = Target(tween);
    if (node == nullptr) {
        return false;
    }
    // The result becomes the measure, so derived classes must return it in degrees.
    measure = SetupEnds(tween.record, _world ? node->Rotation() : node->LocalRotation());
    return true;
}

bool RotationBehaviour::Apply(const TweenContext& tween, const TweenProgress& progress) const {
    SceneNode* node = Target(tween);
    if (node == nullptr) {
        return false;
    }
    const Quat value = At(tween.record, progress);
    if (_world) {
        node->SetRotation(value);
    } else {
        node->SetLocalRotation(value);
    }
    return true;
}

}  // namespace engine
