/*
 * Gathers the component registrations of the engine's modules into one call on the given registry,
 * and ends with the authoring forms.
 */
#include "engine/runtime/engine_components.h"

#include "engine/animation/animation_components.h"
#include "engine/camera/camera_components.h"
#include "engine/collision/collision_components.h"
#include "engine/data/component_registry.h"
#include "engine/effects/effects_components.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render_components.h"
#include "engine/runtime/authoring_forms.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/ui_components.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<TweenAnimation>();
    RegisterAnimationComponents(registry);
    RegisterCameraComponents(registry);
    RegisterCollisionComponents(registry);
    RegisterEffectsComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterRenderComponents(registry);
    RegisterUiComponents(registry);
    // The forms refer to types and fields by string, such as "RectTransform", so the compiler does
    // not notice when a renamed type no longer matches them.
    RegisterAuthoringForms(registry);
}

}  // namespace engine
