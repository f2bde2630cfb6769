// Sets a component's authored field by its name, the way a scene file would, for tests that
// build their objects in code. A name that the class does not list, or a value of another type,
// fails the test.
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
                found = true;
            }
        }
    }

    bool found = false;

private:
    std::string_view _name;
    const Value& _value;
};

template <class Component, class Value>
void SetField(Component& component, std::string_view name, const Value& value) {
    FieldSetter<Value> setter(name, value);
    component.VisitFields(setter);
    EXPECT_TRUE(setter.found) << "no authored field " << name << " of a matching type";
}

}  // namespace fixtures
