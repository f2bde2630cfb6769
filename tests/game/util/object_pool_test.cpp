/*
 * Exercises pooling through a template's PooledObject: the fixture keeps the template outside the
 * scene, and its first request for an instance or for warming brings a pool node into the scene.
 * Instances are children of that node, so the tests read the pool's state from its child count and
 * from each child's active flag. Returning an instance deactivates it for reuse, while one that
 * has no pool is destroyed. Frames are stepped by hand, because an instance reacts to game events
 * only after its first frame.
 */
#include "game/util/object_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"
#include "game/util/pooled_object.h"

namespace {

using game::ObjectPool;
using game::PooledObject;

class ObjectPoolTest : public ::testing::Test {
protected:
    ObjectPoolTest() : pooledTemplate(std::make_unique<engine::SceneNode>("Burst")) {
        pooledTemplate->SetLocalPosition({1, 2, 3});
        templateObject = &pooledTemplate->AddComponent<PooledObject>();
    }
    // This body runs before any member is destroyed, so the scene's nodes go while both the
    // template and the engine still exist.
    ~ObjectPoolTest() override { engine.GetScene().DestroyAll(); }

    PooledObject& Take() { return templateObject->GetPooledInstance<PooledObject>(); }
    void Frame() { engine.Loop().RunFrame(1.0f / 60.0f); }

    // Declared before the template so that it is destroyed after it, members being destroyed in
    // reverse order.
    engine::Engine engine;
    std::unique_ptr<engine::SceneNode> pooledTemplate;
    PooledObject* templateObject = nullptr;
};

TEST_F(ObjectPoolTest, InstancesComeFromOnePoolNamedAfterTheTemplate) {
    PooledObject& a = Take();
    PooledObject& b = Take();
    EXPECT_NE(&a, &b);
    engine::SceneNode* pool = engine.GetScene().FindNode("Burst Pool");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(a.Node().Parent(), pool);
    EXPECT_EQ(b.Node().Parent(), pool);
    EXPECT_TRUE(engine.GetScene().SurvivesSceneLoads(*pool));
    EXPECT_EQ(a.Pool().Get(), pool->GetComponent<ObjectPool>());
    EXPECT_EQ(a.Node().LocalPosition(), engine::Vec3(1, 2, 3)) << "the template's placement";
    // The template is not a scene root and both instances sit under the pool, which leaves the
    // pool as the single root.
    EXPECT_EQ(engine.GetScene().RootCount(), 1u) << "one pool only";
}

// A warmed pool holds parked instances up front; handing that many out makes none, and warming
// again to the same count makes none either.
TEST_F(ObjectPoolTest, AWarmedPoolHandsOutWhatItMadeAhead) {
    templateObject->WarmPool(3);
    engine::SceneNode* pool = engine.GetScene().FindNode("Burst Pool");
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->ChildCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(pool->Child(i).ActiveSelf()) << "parked";
    }
    std::vector<PooledObject*> taken{&Take(), &Take(), &Take()};
    EXPECT_EQ(pool->ChildCount(), 3u);
    for (PooledObject* object : taken) {
        EXPECT_TRUE(object->Node().ActiveInHierarchy());
        EXPECT_EQ(object->Node().Parent(), pool);
    }
    // All three instances are handed out here and none is parked, yet the count stays at 3:
    // warming counts the instances made, not those available.
    templateObject->WarmPool(3);
    EXPECT_EQ(pool->ChildCount(), 3u);
    Take();
    EXPECT_EQ(pool->ChildCount(), 4u) << "more than were warmed: one more is made";
}

TEST_F(ObjectPoolTest, TheLastReturnedIsHandedOutFirstAndActiveAgain) {
    PooledObject& a = Take();
    PooledObject& b = Take();
    PooledObject& c = Take();
    // Returned in the order a, b, c, they must come back as c, b, a.
    for (PooledObject* returned : {&a, &b, &c}) {
        returned->ReturnToPool();
        EXPECT_FALSE(returned->Node().ActiveSelf());
    }
    a.ReturnToPool();  // a second return parks it only once
    EXPECT_EQ(a.Pool()->AvailableCount(), 3u);
    for (PooledObject* expected : {&c, &b, &a}) {
        PooledObject& taken = Take();
        EXPECT_EQ(&taken, expected);
        EXPECT_TRUE(taken.Node().ActiveSelf());
    }
}

TEST_F(ObjectPoolTest, LevelEventsAndTheGameSceneParkWhatHasHadItsFirstFrame) {
    struct Case {
        const char* name;
        std::function<void(engine::Engine&)> raise;
        bool parks;
    };
    const Case cases[] = {
        {"level completed", [](engine::Engine&) { game::GameManager::OnLevelCompleted.Raise(); },
         true},
        {"level restarted", [](engine::Engine&) { game::GameManager::OnLevelRestarted.Raise(); },
         true},
        {"the game scene loaded", [](engine::Engine& e) { e.OnSceneLoaded.Raise(0); }, true},
        {"another scene loaded", [](engine::Engine& e) { e.OnSceneLoaded.Raise(1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A template of its own, so that every instance here is new.
        engine::SceneNode caseTemplate(c.name);
        PooledObject& source = caseTemplate.AddComponent<PooledObject>();
        PooledObject& started = source.GetPooledInstance<PooledObject>();
        // Gives `started` its first frame; `fresh` is taken afterwards and has had none when the
        // event is raised.
        Frame();
        PooledObject& fresh = source.GetPooledInstance<PooledObject>();
        c.raise(engine);
        // Scene 0 parks the started instance, whereas scene 1 must leave it active.
        EXPECT_EQ(started.Node().ActiveSelf(), !c.parks);
        EXPECT_TRUE(fresh.Node().ActiveSelf()) << "no subscriptions before its first frame";
    }
}

TEST_F(ObjectPoolTest, ObjectsWithoutAPoolAreDestroyedWhenReturned) {
    PooledObject& placed = engine.GetScene().CreateNode("Placed").AddComponent<PooledObject>();
    const engine::Ref<PooledObject> placedRef(placed);
    // Taken straight from the scene, this object has no pool to go back to. Its reference is
    // checked only after a frame has run, so the test does not require the destruction to be
    // immediate.
    placed.ReturnToPool();
    PooledObject& orphan = Take();
    const engine::Ref<PooledObject> orphanRef(orphan);
    // The pool goes; the template makes a new one, and the old instance cannot go back.
    engine.GetScene().DestroyImmediate(*engine.GetScene().FindNode("Burst Pool"));
    EXPECT_FALSE(orphanRef) << "its pool was its parent";
    PooledObject& renewed = Take();
    EXPECT_NE(renewed.Pool().Get(), nullptr);
    Frame();
    EXPECT_FALSE(placedRef);
}

}  // namespace
