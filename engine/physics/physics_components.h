// Registers the physics mode's component types (Rigidbody, WheelCollider, GroundPlane, StaticBox)
// for authored data. Every build registers them; without Bullet they load and are refused with a
// message when they are enabled.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
