// A member that copies of its holder do not share: copying yields an empty (default) value,
// moving hands the value over. Components keep their handles to running work (tweens, routines,
// subscriptions, links to other objects' bookkeeping) in it, so that instantiating or duplicating
// a component can never let the copy drive, stop or report on the original's work.
//
//     class Spinner : public Component {
//         Unshared<Tween> _spin;   // a duplicate starts with an inactive handle
//     };
//
// Assigning a plain value (`_spin = Tweens::Rotate(...)`) stores it; `->`, `*` and `Get()` reach
// the value.
#pragma once

#include <utility>

namespace engine {

template <class T>
class Unshared {
public:
    Unshared() = default;
    Unshared(T value) : _value(std::move(value)) {}
    Unshared(const Unshared&) : _value{} {}
    Unshared(Unshared&& other) noexcept : _value(std::exchange(other._value, T{})) {}
    Unshared& operator=(const Unshared&) {
        _value = T{};
        return *this;
    }
    Unshared& operator=(Unshared&& other) noexcept {
        if (this != &other) {
            _value = std::exchange(other._value, T{});
        }
        return *this;
    }
    Unshared& operator=(T value) {
        _value = std::move(value);
        return *this;
    }
    ~Unshared() = default;

    T& Get() { return _value; }
    const T& Get() const { return _value; }
    T* operator->() { return &_value; }
    const T* operator->() const { return &_value; }
    T& operator*() { return _value; }
    const T& operator*() const { return _value; }
    operator T&() { return _value; }
    operator const T&() const { return _value; }

private:
    T _value{};
};

}  // namespace engine
