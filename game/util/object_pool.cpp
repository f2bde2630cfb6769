#include "game/util/object_pool.h"

#include <cstdlib>

#include "game/util/pooled_object.h"

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

ObjectPool& ObjectPool::GetPool(PooledObject& templateObject) {
    std::abort();
}
PooledObject& ObjectPool::GetObject() {
    std::abort();
}
void ObjectPool::AddObject(PooledObject& obj) {}

}  // namespace game
