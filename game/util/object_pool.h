// One pool per template of a pooled 3D object. Made on demand on a node of its own, named after
// the template with " Pool", which survives scene loads and parents every instance it made.
// Parked instances are inactive; the last one returned is handed out first.
#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace game {

class PooledObject;

class ObjectPool : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "ObjectPool";

    template <class V>
    void VisitFields(V&) {}

    static ObjectPool& GetPool(PooledObject& templateObject);
    PooledObject& GetObject();
    void AddObject(PooledObject& obj);
    // Makes and parks instances until this pool has made `count` in all, so that handing out
    // that many at once instantiates nothing.
    void Warm(size_t count);

    engine::Ref<PooledObject> Template() const { return _template; }
    size_t AvailableCount() const { return availableObjects.size(); }

private:
    PooledObject& Make();

    engine::Ref<PooledObject> _template;
    std::vector<engine::Ref<PooledObject>> availableObjects;
    size_t _made = 0;
};

}  // namespace game
