/*
 * Animates one vector property of a node through the getter and setter it was built with. Begin
 * reads the property once and fixes both ends in the record; Apply writes a blend of them. Both
 * return false when there is no target node.
 */
#include "engine/tween/node_vector_behaviour.h"

#include "engine/tween/tween_blend.h"

namespace engine {

bool NodeVectorBehaviour::Begin(const TweenContext& tween, float& measure) const {
    SceneNode* node = Target(tween);
    if (node == nullptr) {
        return false;
    }
    TweenRecord& record = tween.record;
    SetupEnds(record.isFrom, record.relative, (node->*_get)(), record.to, record.from, record.to);
    measure = glm::length(record.to - record.from);
    return true;
}

bool NodeVectorBehaviour::Apply(const TweenContext& tween, const TweenProgress& progress) const {
    SceneNode* node = Target(tween);
    if (node == nullptr) {
        return false;
    }
    const TweenRecord& record = tween.record;
    // Moves both ends on by the distance of the loops done: from 2 to 5 with loops = 2, the blend
    // runs from 8 to 11.
    const Vec3 step = (record.to - record.from) * progress.loops;
    (node->*_set)(Mix(record.from + step, record.to + step, progress.eased));
    return true;
}

}  // namespace engine
