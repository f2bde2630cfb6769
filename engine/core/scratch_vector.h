// A vector borrowed for the length of a call and given back with its capacity, so that work
// which needs a temporary list on every call (collecting what to notify, what to destroy)
// allocates only until the lists have grown to the largest size the game needs:
//
//     ScratchVector<Ref<Component>> changed;
//     changed->push_back(...);
//     for (const Ref<Component>& ref : *changed) { ... }
//
// Calls may nest (a notification that leads to the same work again): each borrower gets its
// own vector from a per-thread stack of spare ones of that element type. The vector comes
// empty and goes back emptied.
#pragma once

#include <utility>
#include <vector>

namespace engine {

template <class T>
class ScratchVector {
public:
    ScratchVector() {
        std::vector<std::vector<T>>& spare = Spare();
        if (!spare.empty()) {
            _items = std::move(spare.back());
            spare.pop_back();
        }
    }
    ScratchVector(const ScratchVector&) = delete;
    ScratchVector& operator=(const ScratchVector&) = delete;
    ~ScratchVector() {
        _items.clear();
        Spare().push_back(std::move(_items));
    }

    std::vector<T>& operator*() { return _items; }
    std::vector<T>* operator->() { return &_items; }

private:
    // Never destroyed: a borrower in a static's destructor may still give its vector back.
    static std::vector<std::vector<T>>& Spare() {
        thread_local auto* spare = new std::vector<std::vector<T>>();
        return *spare;
    }

    std::vector<T> _items;
};

}  // namespace engine
