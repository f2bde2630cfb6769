// Registers the engine's own component types (those authored data may use) with a registry.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
