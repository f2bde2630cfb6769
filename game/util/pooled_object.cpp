/*
 * Ties an object to a pool: a template gets its pool on first use and draws instances from it,
 * while an instance goes back to the pool given by SetPool, or is destroyed when it has none.
 * Start hooks that return to level and scene events.
 */
#include "game/util/pooled_object.h"

#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"
#include "game/util/object_pool.h"
#include "game/util/project_constants.h"

namespace game {

// Only the base is copied, so both pool references start empty.
PooledObject::PooledObject(const PooledObject& other) : engine::Component(other) {}

void PooledObject::SetPool(ObjectPool* pool) {
    _pool = pool;
}

ObjectPool& PooledObject::PoolForTemplate() {
    // GetPool creates a new pool on each call, so the first result is kept.
    if (!poolInstanceForTemplate) {
        poolInstanceForTemplate = ObjectPool::GetPool(*this);
    }
    return *poolInstanceForTemplate;
}

PooledObject& PooledObject::GetPooledInstanceBase() {
    return PoolForTemplate().GetObject();
}

void PooledObject::WarmPool(size_t count) {
    PoolForTemplate().Warm(count);
}

void PooledObject::ReturnToPool() {
    if (ObjectPool* pool = _pool.Get()) {
        // A second return adds no duplicate, because AddObject looks for the instance first.
        pool->AddObject(*this);
    } else if (engine::Scene* scene = GetScene()) {
        scene->Destroy(Node());
    }
}

void PooledObject::ResetObject() {
    Node().SetActive(true);
}

void PooledObject::Start() {
    if (engine::Engine* running = engine::Engine::Current()) {
        running->OnSceneLoaded.Subscribe(*this,
                                         [this](int buildIndex) { OnSceneLoaded(buildIndex); });
    }
    // Through the virtual call, so that a derived class's own return runs.
    GameManager::OnLevelCompleted.Subscribe(*this, [this] { ReturnToPool(); });
    GameManager::OnLevelRestarted.Subscribe(*this, [this] { ReturnToPool(); });
}

void PooledObject::OnSceneLoaded(int buildIndex) {
    if (buildIndex == ProjectConstants::Scenes::GAME_BUILD_INDEX) {
        ReturnToPool();
    }
}

}  // namespace game
