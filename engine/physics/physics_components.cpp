/*
 * Registers the four physics component types with the registry the caller passes in, one template
 * call per type, and keeps no state itself.
 */
#include "engine/physics/physics_components.h"

#include "engine/data/component_registry.h"
#include "engine/physics/ground_plane.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/static_box.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody>();
    registry.Register<WheelCollider>();
    registry.Register<GroundPlane>();
    registry.Register<StaticBox>();
}

}  // namespace engine
