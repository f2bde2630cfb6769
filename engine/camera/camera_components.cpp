// Registration of the camera components.
#include "engine/camera/camera_components.h"

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain_settings.h"
#include "engine/camera/virtual_camera.h"
#include "engine/data/component_registry.h"

namespace engine {

// Adds the camera component types to the given registry, one call per type; a new camera component
// needs its own line here.
void RegisterCameraComponents(ComponentRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<VirtualCamera>();
    registry.Register<CameraBrainSettings>();
}

}  // namespace engine
