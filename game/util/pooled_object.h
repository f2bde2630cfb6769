// Base of 3D objects handed out by pools (traffic cars, money bursts, emojis, smoke). Called on a
// template, GetPooledInstance hands out an active instance from the template's pool. An instance
// goes back when its work ends, when a level is completed or restarted, and when the game scene
// is loaded (subscriptions made on its first active frame).
#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace game {

class ObjectPool;

class PooledObject : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "PooledObject";

    PooledObject() = default;
    // A copy belongs to no pool until its pool says so, and has made no subscriptions.
    PooledObject(const PooledObject& other);

    template <class V>
    void VisitFields(V&) {}

    template <class T>
    T& GetPooledInstance();
    // Called on a template: its pool holds `count` instances made in all (ObjectPool::Warm).
    void WarmPool(size_t count);

    virtual void ReturnToPool();
    virtual void ResetObject();

    engine::Ref<ObjectPool> Pool() const { return _pool; }
    void SetPool(ObjectPool* pool);

protected:
    void Start() override;

private:
    PooledObject& GetPooledInstanceBase();
    ObjectPool& PoolForTemplate();
    void OnSceneLoaded(int buildIndex);

    engine::Ref<ObjectPool> _pool;
    engine::Ref<ObjectPool> poolInstanceForTemplate;
};

template <class T>
T& PooledObject::GetPooledInstance() {
    return dynamic_cast<T&>(GetPooledInstanceBase());
}

}  // namespace game
