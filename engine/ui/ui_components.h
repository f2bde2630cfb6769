// Registers the user interface's component types (those authored data may use) with a registry.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
