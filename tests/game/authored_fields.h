// Sets an object's authored field by its authored name (its VisitFields entry), as a scene file
// would, so that tests can build small scenes in code and still go through the names authored data
// uses. A name the object does not author, or a value its field cannot take, fails the test.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <type_traits>
#include <utility>

namespace fixtures {

template <class Object, class Value>
void SetField(Object& object, std::string_view name, Value value) {
    bool found = false;
    auto visitor = [&](std::string_view fieldName, auto& field) {
        using Field = std::remove_reference_t<decltype(field)>;
        if (fieldName != name) {
            return;
        }
        found = true;
        if constexpr (std::is_assignable_v<Field&, Value>) {
            field = std::move(value);
        } else {
            ADD_FAILURE() << "the authored field " << name << " cannot take this value";
        }
    };
    object.VisitFields(visitor);
    EXPECT_TRUE(found) << "no authored field named " << name;
}

}  // namespace fixtures
