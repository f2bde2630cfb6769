// Authored-data registration of the collision components.
#include "engine/collision/collision_components.h"

#include "engine/collision/box_collider.h"
#include "engine/collision/sphere_collider.h"
#include "engine/data/component_registry.h"

namespace engine {

void RegisterCollisionComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
}

}  // namespace engine
