// Registers the animation piece's component types with a registry (the engine calls it once at
// start-up, before the first load).
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace engine
