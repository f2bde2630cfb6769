// Registration of the render data components.
#include "engine/render/render_components.h"

#include "engine/data/component_registry.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_lighting.h"
#include "engine/render/static_mesh_group.h"

namespace engine {

// Hands each render component type, StaticMeshGroup included, to the caller's registry by template
// argument; it keeps no state itself, and a further type needs its own line here.
void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshHolder>();
    registry.Register<MeshRenderer>();
    registry.Register<SceneLighting>();
    registry.Register<StaticMeshGroup>();
}

}  // namespace engine
