#include "engine/runtime/engine_components.h"

#include "engine/data/component_registry.h"
#include "engine/tween/tween_animation.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<TweenAnimation>();
}

}  // namespace engine
