// Registers the camera components (Camera, VirtualCamera, CameraBrainSettings) for authored data.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterCameraComponents(ComponentRegistry& registry);

}  // namespace engine
