// Registers the render data components (MeshHolder, MeshRenderer, SceneLighting) for authored data.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
