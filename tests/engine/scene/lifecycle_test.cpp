/*
 * Checks the order in which a scene calls component hooks, and what becomes of nodes, components
 * and references once objects are switched off or destroyed. Recorder components append
 * "name.Hook" lines to the log they share, and Frame() moves the scene on by one frame. Comparing
 * the whole log makes an extra or misplaced call fail just as a lost one does. Destroy() takes
 * effect in the following Frame(), while DestroyImmediate() has done its work when it returns.
 */
#include <gtest/gtest.h>

#include "tests/fixtures/scene_fixture.h"

namespace {

using fixtures::Recorder;
using Log = std::vector<std::string>;

class LifecycleTest : public ::testing::Test, public fixtures::SceneFixture {};

TEST_F(LifecycleTest, CallsRunInFrameOrder) {
    engine::SceneNode& node = scene.CreateNode("a");
    node.AddComponent<Recorder>(&log, "a");
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"})) << "wake runs inside AddComponent";
    Frame();
    Frame();
    // Switching the node off before destroying it shows that destruction does not repeat
    // OnDisable, and that the third frame runs no Update on it.
    node.SetActive(false);
    scene.Destroy(node);
    EXPECT_TRUE(node.GetComponent<Recorder>() != nullptr) << "Destroy waits for the frame's end";
    Frame();
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                        "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveNodeWakesOnFirstActivationAndDisablesChildren) {
    engine::SceneNode& parent = scene.CreateNode("parent");
    parent.SetActive(false);
    // The parent is already off, so AddComponent cannot run Awake here as it does on an active
    // node; the call is held back until the parent is first switched on.
    engine::SceneNode& child = scene.CreateNode("child", &parent);
    child.AddComponent<Recorder>(&log, "c");
    Frame();
    EXPECT_TRUE(log.empty()) << "nothing runs in an inactive hierarchy";
    parent.SetActive(true);
    Frame();
    parent.SetActive(false);
    Frame();
    EXPECT_EQ(log,
              (Log{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate", "c.OnDisable"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child's own flag is untouched by its parent: only the combined state in the hierarchy
    // turned false.
    EXPECT_TRUE(child.ActiveSelf());
}

TEST_F(LifecycleTest, StartWaitsUntilTheComponentIsActiveAndEnabled) {
    struct Case {
        const char* what;
        void (*setActive)(Recorder&, bool);
    };
    const Case cases[] = {
        {"component disabled", [](Recorder& r, bool on) { r.SetEnabled(on); }},
        {"node deactivated", [](Recorder& r, bool on) { r.Node().SetActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases write to one log, so lines left by the first, including those from its
        // DestroyImmediate, would break the second's comparison.
        log.clear();
        engine::SceneNode& node = scene.CreateNode("n");
        Recorder& recorder = node.AddComponent<Recorder>(&log, "r");
        c.setActive(recorder, false);  // before its first frame
        Frame();
        Frame();
        EXPECT_EQ(log, (Log{"r.Awake", "r.OnEnable", "r.OnDisable"})) << "no Start while off";
        c.setActive(recorder, true);
        Frame();
        Frame();
        EXPECT_EQ(log, (Log{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable", "r.Start",
                            "r.Update", "r.LateUpdate", "r.Update", "r.LateUpdate"}))
            << "Start runs once, in the first frame it is on, before that frame's Update";
        scene.DestroyImmediate(node);
    }
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : engine::Component {
        Log* log = nullptr;
        void Update() override {
            // Without this flag the second frame would add another Recorder, and its Awake and
            // OnEnable would appear in the final log.
            if (!spawned) {
                spawned = true;
                Node().AddComponent<Recorder>(log, "late");
            }
        }
        bool spawned = false;
    };
    auto& spawner = scene.CreateNode("s").AddComponent<Spawner>();
    // Setting the pointer after AddComponent is early enough, because it is first read in Update.
    spawner.log = &log;
    Frame();
    // The new component wakes at once but joins no later phase of this frame: even LateUpdate,
    // which follows Update, leaves it out.
    EXPECT_EQ(log, (Log{"late.Awake", "late.OnEnable"}));
    Frame();
    EXPECT_EQ(log,
              (Log{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedObjectsReadAsEmptyThroughRefs) {
    engine::SceneNode& node = scene.CreateNode("n");
    engine::SceneNode& child = scene.CreateNode("child", &node);
    Recorder& recorder = child.AddComponent<Recorder>();
    engine::Ref<engine::SceneNode> nodeRef(node);
    engine::Ref<Recorder> recorderRef(recorder);
    // Destroying the node takes its child and the child's component along, so a reference to the
    // Recorder empties too.
    scene.DestroyImmediate(node);
    EXPECT_FALSE(nodeRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(scene.RootCount(), 0u);
    // A new object may take the freed slot; the old reference must not see it.
    engine::SceneNode& reused = scene.CreateNode("reused");
    EXPECT_FALSE(nodeRef);
    EXPECT_NE(nodeRef.Get(), &reused);
}

TEST_F(LifecycleTest, ANewNodeInTheSlotsOfADestroyedOneIsNotReachedThroughOldRefs) {
    // The node and its component free their slots last: the next node and component made take
    // exactly those slots, so only the generation tells the old objects from the new ones.
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy at the end of the frame");
        engine::SceneNode& node = scene.CreateNode("old");
        const engine::Ref<engine::SceneNode> nodeRef(node);
        const engine::Ref<Recorder> recorderRef(node.AddComponent<Recorder>());
        // The ids are copied now because the node cannot be asked for them after its destruction.
        const engine::ObjectId nodeId = node.Id();
        const engine::ObjectId recorderId = recorderRef.Id();
        if (immediate) {
            scene.DestroyImmediate(node);
        } else {
            scene.Destroy(node);
            Frame();
        }
        engine::SceneNode& reused = scene.CreateNode("new");
        Recorder& recorder = reused.AddComponent<Recorder>();
        // This is the premise of the checks below: with different slots, the old references would
        // read as empty even if generations were ignored.
        ASSERT_EQ(reused.Id().index, nodeId.index) << "the new node took the old node's slot";
        ASSERT_EQ(recorder.Id().index, recorderId.index);
        EXPECT_FALSE(nodeRef);
        EXPECT_EQ(nodeRef.Get(), nullptr);
        EXPECT_FALSE(recorderRef);
        EXPECT_EQ(recorderRef.Get(), nullptr);
        EXPECT_EQ(scene.FindNode("new"), &reused);
        scene.DestroyImmediate(reused);
    }
}

TEST_F(LifecycleTest, DestroyDuringDestructionCallsIsSafe) {
    struct Chain : engine::Component {
        engine::Ref<engine::SceneNode> other;
        void OnDestroy() override {
            if (other) {
                // This runs while the scene is already carrying out destructions, so the request
                // joins work in progress.
                GetScene()->Destroy(*other);
            }
        }
    };
    engine::SceneNode& a = scene.CreateNode("a");
    engine::SceneNode& b = scene.CreateNode("b");
    b.AddComponent<Recorder>(&log, "b");
    a.AddComponent<Chain>().other = b;
    scene.Destroy(a);
    Frame();
    EXPECT_EQ(scene.RootCount(), 0u)
        << "a destroy queued by a destruction call runs the same frame";
    EXPECT_EQ(log.back(), "b.OnDestroy");
}

TEST_F(LifecycleTest, FindAndCountSkipInactiveObjects) {
    scene.CreateNode("a").AddComponent<Recorder>();
    engine::SceneNode& hidden = scene.CreateNode("hidden");
    hidden.AddComponent<Recorder>();
    hidden.SetActive(false);
    engine::SceneNode& nested = scene.CreateNode("nested", &hidden);
    nested.AddComponent<Recorder>();
    // Three Recorders exist, but one node is off itself and another is off through its parent,
    // which leaves 1.
    EXPECT_EQ(scene.Count<Recorder>(), 1u);
    EXPECT_EQ(&scene.FindFirst<Recorder>()->Node(), scene.FindNode("a"));
    EXPECT_EQ(hidden.GetComponentInChildren<Recorder>(false), nullptr);
    EXPECT_NE(hidden.GetComponentInChildren<Recorder>(true), nullptr);
    // Lookup by path, unlike the typed searches above, does reach inactive nodes.
    EXPECT_EQ(scene.FindNode("hidden/nested"), &nested);
}

}  // namespace
