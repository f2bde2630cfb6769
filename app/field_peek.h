// Reads one authored field of a component by its name, through the component's VisitFields (the
// same list authored data is read and written through), for the app's observers: the game keeps
// some of the objects they watch (the start-delivery button, the panels' buttons) only in such
// fields.
#pragma once

#include <string_view>
#include <type_traits>

namespace app {

class FieldPeek {
public:
    // The field `name` of `component` when it is a T, or null.
    template <class T, class C>
    static T* Find(C& component, std::string_view name) {
        Visitor<T> visitor{name};
        component.VisitFields(visitor);
        return visitor.found;
    }

private:
    template <class T>
    struct Visitor {
        std::string_view name;
        T* found = nullptr;

        template <class F>
        void operator()(std::string_view field, F& value) {
            if constexpr (std::is_same_v<F, T>) {
                if (field == name) {
                    found = &value;
                }
            }
        }
    };
};

}  // namespace app
