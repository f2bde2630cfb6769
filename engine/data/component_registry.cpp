// Name lookup for the component types of authored data.
#include "engine/data/component_registry.h"

#include <cassert>

#include "engine/core/log.h"

namespace engine {

void ComponentRegistry::Add(const ComponentType& type) {
    auto [found, added] = _types.try_emplace(type.name, &type);
    // try_emplace leaves a taken name as it was, so the stored address tells the cases apart: the
    // same address is a repeated registration and passes silently, another one is a clash.
    if (!added && found->second != &type) {
        Log::Error("ComponentRegistry::Register: two component types are both named \"" +
                   type.name + "\"; the first one keeps the name");
        assert(false && "ComponentRegistry::Register: two component types share a TYPE_NAME");
    }
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    // The map's std::less<> allows the search by string_view without building a string.
    auto found = _types.find(name);
    return found != _types.end() ? found->second : nullptr;
}

}  // namespace engine
