// Registers the collision component types for authored data.
#pragma once

namespace engine {

class ComponentRegistry;

// BoxCollider and SphereCollider. The engine calls it once at start-up.
void RegisterCollisionComponents(ComponentRegistry& registry);

}  // namespace engine
