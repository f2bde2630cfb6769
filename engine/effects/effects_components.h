// Registers the effect component types with a registry, so that authored data may name them.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterEffectsComponents(ComponentRegistry& registry);

}  // namespace engine
