// Registration of the effect component types; see effects_components.h.
#include "engine/effects/effects_components.h"

#include "engine/data/component_registry.h"
#include "engine/effects/particle_effect.h"

namespace engine {

void RegisterEffectsComponents(ComponentRegistry& registry) {
    registry.Register<ParticleEffect>();
}

}  // namespace engine
