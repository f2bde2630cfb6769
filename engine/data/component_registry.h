// The component types that authored data may name. Registering a type makes its TYPE_NAME
// usable in scene and template files and fills the read/write entries of its ComponentType from
// its VisitFields list (a type without VisitFields reads only an empty "fields" object).
// Register every type once at start-up, before the first load; lookups happen at load time.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/data/authoring_rules.h"
#include "engine/data/field_reader.h"
#include "engine/data/field_writer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_type.h"

namespace engine {

class ComponentRegistry {
public:
    // Registering the same type again does nothing; a second type under a name already taken is
    // a programming error (asserts; in release builds the first type keeps the name).
    template <class T>
    void Register();

    // The type registered under `name`, or null.
    const ComponentType* Find(std::string_view name) const;

    // Name checks, short forms and presets of authored data (authoring_rules.h).
    AuthoringRules& Rules() { return _rules; }
    const AuthoringRules& Rules() const { return _rules; }

private:
    void Add(const ComponentType& type);

    std::map<std::string, const ComponentType*, std::less<>> _types;
    AuthoringRules _rules;
};

template <class T>
void ComponentRegistry::Register() {
    static_assert(std::is_base_of_v<Component, T>, "ComponentRegistry::Register: not a component");
    static_assert(HasTypeName<T>,
                  "ComponentRegistry::Register: the component needs a static TYPE_NAME to be "
                  "named in authored data");
    static_assert(std::is_default_constructible_v<T>,
                  "ComponentRegistry::Register: the loader makes components with their default "
                  "constructor");
    ComponentType& type = ComponentTypeOf<T>();
    type.readFields = [](Component& component, FieldReader& reader) {
        reader.ReadFields(static_cast<T&>(component));
    };
    type.writeFields = [](Component& component, FieldWriter& writer) {
        writer.WriteFields(static_cast<T&>(component));
    };
    Add(type);
}

}  // namespace engine
