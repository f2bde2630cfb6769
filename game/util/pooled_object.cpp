#include "game/util/pooled_object.h"

#include <cstdlib>

#include "game/util/object_pool.h"

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

PooledObject::PooledObject(const PooledObject& other) : engine::Component(other) {}
void PooledObject::ReturnToPool() {}
void PooledObject::ResetObject() {}
void PooledObject::Start() {}
void PooledObject::OnDestroy() {}
PooledObject& PooledObject::GetPooledInstanceBase() {
    std::abort();
}
void PooledObject::OnSceneLoaded(int buildIndex) {}

}  // namespace game
namespace game {
void PooledObject::SetPool(ObjectPool* pool) {
    _pool = pool;
}
}  // namespace game
