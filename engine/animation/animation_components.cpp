// The animation piece's component types for authored data.
#include "engine/animation/animation_components.h"

#include "engine/animation/animator.h"
#include "engine/data/component_registry.h"

namespace engine {

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Register<Animator>();
}

}  // namespace engine
