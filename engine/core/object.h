// Base of everything that can be destroyed while others still point at it (scene nodes,
// components). Each live object holds a slot in a process-wide table; a `Ref<T>` names the slot
// and its generation, so a reference to a destroyed object reads as empty instead of dangling.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot: a default id is empty
    uint32_t generation = 0;

    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object();
    // A copy is a new object: it gets its own slot, never the original's identity.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId Id() const { return _id; }

    // The live object in `id`'s slot, or null once it has been destroyed.
    static Object* Resolve(ObjectId id);
    static uint32_t LiveObjectCount();

protected:
    // Makes every reference to this object read as empty from now on, before its memory goes.
    // The destructor does it too; calling it earlier keeps half-destroyed objects unreachable.
    void ReleaseIdentity();

private:
    ObjectId _id;
};

// Stops the program: writes "Ref<typeName> dereferenced while empty" to stderr, then aborts.
[[noreturn]] void AbortOnEmptyRef(std::string_view typeName);

// A checked reference: empty when default-made, when made from null, and once its target has
// been destroyed. Copying is free; the target's lifetime is not extended.
//
// `Get()` is the nullable access. `->` and `*` expect a live target: on an empty reference they
// stop the program with a message naming the type, so a missed check fails loudly where it is.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _id(target ? target->Id() : ObjectId{}) {}
    Ref(T& target) : _id(target.Id()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(_id)); }
    T* operator->() const { return Live(); }
    T& operator*() const { return *Live(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { _id = {}; }
    ObjectId Id() const { return _id; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* Live() const {
        T* target = Get();
        if (target == nullptr) [[unlikely]] {
            AbortEmpty();
        }
        return target;
    }

    // The type's name is read from this function's own signature, so only a failure pays for it.
    [[noreturn]] static void AbortEmpty() {
        std::string_view signature = __PRETTY_FUNCTION__;
        const size_t start = signature.find("T = ");
        if (start != std::string_view::npos) {
            signature.remove_prefix(start + 4);
            signature = signature.substr(0, signature.find_first_of(";]"));
        }
        AbortOnEmptyRef(signature);
    }

    ObjectId _id;
};

}  // namespace engine
