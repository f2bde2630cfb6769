#include "game/util/object_pool.h"

#include <algorithm>
#include <string>

#include "engine/runtime/engine.h"
#include "game/util/pooled_object.h"

namespace game {

ObjectPool& ObjectPool::GetPool(PooledObject& templateObject) {
    engine::Scene& scene = engine::Engine::Current()->GetScene();
    engine::SceneNode& poolNode = scene.CreateNode(templateObject.Node().Name() + " Pool");
    // The pool and, as its children, every instance it made outlive the scene they were made in.
    scene.MarkSurviveSceneLoads(poolNode);
    ObjectPool& pool = poolNode.AddComponent<ObjectPool>();
    pool._template = templateObject;
    return pool;
}

PooledObject& ObjectPool::GetObject() {
    // Last returned, first handed out; instances destroyed while parked are passed over.
    PooledObject* object = nullptr;
    while (object == nullptr && !availableObjects.empty()) {
        object = availableObjects.back().Get();
        availableObjects.pop_back();
    }
    if (object == nullptr) {
        object = &Make();
    }
    object->ResetObject();
    return *object;
}

void ObjectPool::Warm(size_t count) {
    while (_made < count && _template) {
        AddObject(Make());
    }
}

PooledObject& ObjectPool::Make() {
    PooledObject& object = GetScene()->Instantiate(*_template, &Node());
    object.SetPool(this);
    ++_made;
    return object;
}

void ObjectPool::AddObject(PooledObject& obj) {
    obj.Node().SetActive(false);
    const engine::Ref<PooledObject> parked(obj);
    if (std::find(availableObjects.begin(), availableObjects.end(), parked) ==
        availableObjects.end()) {
        availableObjects.push_back(parked);
    }
}

}  // namespace game
