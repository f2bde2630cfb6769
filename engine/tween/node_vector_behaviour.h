// Move, LocalMove and Scale tweens: a vector property of a node (world position, local position
// or local scale) from its value when the tween starts to the given one. Internal to engine/tween.
#pragma once

#include "engine/math/types.h"
#include "engine/tween/tween_behaviour.h"

namespace engine {

class NodeVectorBehaviour final : public TweenBehaviour {
public:
    using Getter = Vec3 (SceneNode::*)() const;
    using Setter = void (SceneNode::*)(Vec3);

    NodeVectorBehaviour(Getter get, Setter set) : _get(get), _set(set) {}

    bool Begin(const TweenContext& tween, float& measure) const override;
    bool Apply(const TweenContext& tween, const TweenProgress& progress) const override;

private:
    Getter _get;
    Setter _set;
};

}  // namespace engine
