#include "engine/runtime/engine_components.h"

#include "engine/data/component_registry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry&) {}

}  // namespace engine
