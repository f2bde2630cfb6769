// Sets a component's authored field by its authored name, as a scene file would, so that tests
// can build small scenes in code and still go through the names the authored scene uses.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <type_traits>

namespace fixtures {

template <class Value>
class FieldSetter {
public:
    FieldSetter(std::string_view name, const Value& value) : _name(name), _value(value) {}

    template <class Field>
    void operator()(std::string_view name, Field& field) {
        if constexpr (std::is_assignable_v<Field&, const Value&>) {
            if (name == _name) {
                field = _value;
                _found = true;
            }
        }
    }

    bool Found() const { return _found; }

private:
    std::string_view _name;
    const Value& _value;
    bool _found = false;
};

// Fails the test when the component has no field `name` that takes `value`.
template <class Component, class Value>
void SetField(Component& component, std::string_view name, const Value& value) {
    FieldSetter<Value> setter(name, value);
    component.VisitFields(setter);
    EXPECT_TRUE(setter.Found()) << "no authored field " << name << " takes this value";
}

}  // namespace fixtures
