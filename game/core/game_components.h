// Registers every game component type for authored data (scenes and templates).
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace game
