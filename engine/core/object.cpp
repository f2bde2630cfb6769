/*
 * Gives each object an identity that can be checked after the object is gone. Constructors take a
 * slot from one shared table, ReleaseIdentity hands it back, and Resolve returns the pointer only
 * while the generations match. The table has no locking.
 */
#include "engine/core/object.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    // Index of the next free slot; 0 ends the list, which works because slot 0 is never handed
    // out.
    uint32_t nextFree = 0;
};

// The slot table. Slot 0 stays empty so that a default ObjectId resolves to nothing. Freed slots
// are reused last-in first-out; their generation moves on so old ids stay dead.
struct SlotTable {
    std::vector<Slot> slots{Slot{}};
    uint32_t firstFree = 0;
    uint32_t live = 0;

    ObjectId Acquire(Object* object) {
        uint32_t index = firstFree;
        if (index != 0) {
            firstFree = slots[index].nextFree;
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.emplace_back();
        }
        slots[index].object = object;
        ++live;
        return {index, slots[index].generation};
    }

    void Release(ObjectId id) {
        Slot& slot = slots[id.index];
        slot.object = nullptr;
        // If {3, 1} is released, slot 3 moves to generation 2: the next Acquire returns {3, 2},
        // while Resolve({3, 1}) gives null.
        ++slot.generation;
        slot.nextFree = firstFree;
        firstFree = id.index;
        --live;
    }
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() : _id(Table().Acquire(this)) {}

Object::Object(const Object&) : _id(Table().Acquire(this)) {}

Object::~Object() {
    ReleaseIdentity();
}

void Object::ReleaseIdentity() {
    if (_id.index != 0) {
        Table().Release(_id);
        // Clearing the id makes a second call do nothing, so the destructor cannot release the
        // slot twice after an earlier call.
        _id = {};
    }
}

Object* Object::Resolve(ObjectId id) {
    const SlotTable& table = Table();
    if (id.index == 0 || id.index >= table.slots.size()) {
        return nullptr;
    }
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

uint32_t Object::LiveObjectCount() {
    return Table().live;
}

void AbortOnEmptyRef(std::string_view typeName) {
    std::fprintf(stderr, "Ref<%.*s> dereferenced while empty\n", static_cast<int>(typeName.size()),
                 typeName.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
