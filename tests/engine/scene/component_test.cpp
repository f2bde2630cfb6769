/*
 * Checks how long a component's work lives and what its shortcuts reach. Listener subscribes from
 * a chosen call, and the event must fall silent once its node is destroyed, while unowned
 * subscriptions carry on. Spawner copies and destroys through the shortcuts alone, first in a
 * scene and then on a node that belongs to none. The fixture supplies the scene and the clock, and
 * Frame() moves both forward.
 */
#include "engine/scene/component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "tests/fixtures/scene_fixture.h"

namespace {

using engine::Routine;

// Awake must stay first: Listener::Update resets its phase to the zero value and counts on that
// being a call that has already passed.
enum class Phase { Awake, OnEnable, Start, Update, Routine };

// Subscribes to an outside event from one of its own calls, without naming an owner, as game
// code does.
class Listener : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "Listener";

    // The event and the counter are borrowed, so both must outlive the component.
    Listener(engine::Event<>* event, Phase phase, int* heard)
        : _event(event), _phase(phase), _heard(heard) {}

protected:
    void Awake() override { SubscribeIn(Phase::Awake); }
    void OnEnable() override { SubscribeIn(Phase::OnEnable); }
    void Start() override {
        SubscribeIn(Phase::Start);
        if (_phase == Phase::Routine) {
            StartRoutine(SubscribeLater());
        }
    }
    void Update() override {
        SubscribeIn(Phase::Update);
        // Without this reset, the Update case would subscribe again on the second frame and one
        // Raise would count 2. The routine case is not disturbed, because Start has already
        // launched it and SubscribeLater does not look at the phase.
        _phase = {};  // once
    }

private:
    void SubscribeIn(Phase phase) {
        if (phase == _phase) {
            // The handler copies the counter's pointer and does not capture the component, so a
            // subscription that wrongly outlived it would show up as a higher count.
            _event->Subscribe([heard = _heard] { ++*heard; });
        }
    }
    Routine SubscribeLater() {
        // What follows runs when a later frame resumes the routine, after Start has returned, so
        // the component must be the current owner there too.
        co_await engine::NextFrame{};
        _event->Subscribe([heard = _heard] { ++*heard; });
    }

    engine::Event<>* _event;
    Phase _phase;
    int* _heard;
};

class ComponentTest : public ::testing::Test, public fixtures::SceneFixture {};

TEST_F(ComponentTest, ASubscriptionMadeInAnyOfItsCallsGoesWithTheComponent) {
    const std::vector<std::pair<const char*, Phase>> cases = {
        {"Awake", Phase::Awake},   {"OnEnable", Phase::OnEnable}, {"Start", Phase::Start},
        {"Update", Phase::Update}, {"routine", Phase::Routine},
    };
    for (const auto& [name, phase] : cases) {
        SCOPED_TRACE(name);
        engine::Event<> event;
        int heard = 0;
        engine::SceneNode& node = scene.CreateNode(name);
        node.AddComponent<Listener>(&event, phase, &heard);
        // Two frames are needed: the first runs Start and Update, the second resumes the routine
        // that waits for the next frame.
        Frame();
        Frame();
        event.Raise();
        EXPECT_EQ(heard, 1) << "subscribed";
        scene.Destroy(node);
        // Destroy only takes effect at the end of a frame, so one has to run before the event is
        // raised again.
        Frame();
        event.Raise();
        EXPECT_EQ(heard, 1) << "dropped with the component";
        EXPECT_FALSE(event.HasSubscribers());
    }
}

TEST_F(ComponentTest, WorkMadeOutsideAnyComponentStaysUnownedAndSubscribeUnownedOutlivesItsMaker) {
    engine::Event<> event;
    int heard = 0;
    event.Subscribe([&heard] { ++heard; });
    engine::SceneNode& node = scene.CreateNode("maker");
    {
        // Makes the Recorder the current owner for this block, as if one of its own calls were
        // running; a plain Subscribe here would end with it.
        const engine::WorkOwner::Scope scope(node.AddComponent<fixtures::Recorder>());
        event.SubscribeUnowned([&heard] { ++heard; });
    }
    scene.DestroyImmediate(node);
    event.Raise();
    // One call from each handler: the one made with no owner and the one that declined its owner.
    EXPECT_EQ(heard, 2);
}

// Reaches what it needs through the shortcuts only.
class Spawner : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "Spawner";
    engine::SceneNode* prototype = nullptr;
    float seenDelta = 0.0f;
    float seenUnscaledDelta = 0.0f;
    engine::Ref<engine::SceneNode> spawned;
    engine::Ref<Spawner> spawnedComponent;

protected:
    void Update() override {
        seenDelta = DeltaTime();
        seenUnscaledDelta = UnscaledDeltaTime();
        // Works once, since the pointer is cleared below. Both copies are taken before the
        // prototype is destroyed, and the prototype's own Spawner has no prototype set, so the
        // copies spawn nothing further.
        if (prototype != nullptr) {
            spawned = Instantiate(*prototype, &Node());
            spawnedComponent = Instantiate(*prototype->GetComponent<Spawner>());
            Destroy(*prototype);
            prototype = nullptr;
        }
    }
};

TEST_F(ComponentTest, ShortcutsReachTheScenesClockCopiesAndDestruction) {
    engine::SceneNode& root = scene.CreateNode("root");
    Spawner& spawner = root.AddComponent<Spawner>();
    engine::SceneNode& prototype = scene.CreateNode("prototype");
    prototype.SetPosition({1, 2, 3});
    prototype.AddComponent<Spawner>();
    spawner.prototype = &prototype;
    const engine::Ref<engine::SceneNode> prototypeRef(prototype);
    root.SetPosition({10, 0, 0});
    time.SetTimeScale(0.5f);

    // At a time scale of 0.5, a frame of 0.2 seconds gives a scaled delta of 0.1 and an unscaled
    // one of 0.2.
    Frame(0.2f);
    EXPECT_FLOAT_EQ(spawner.seenDelta, 0.1f);
    EXPECT_FLOAT_EQ(spawner.seenUnscaledDelta, 0.2f);
    ASSERT_TRUE(spawner.spawned);
    EXPECT_EQ(spawner.spawned->Parent(), &root);
    EXPECT_EQ(spawner.spawned->Position(), engine::Vec3(11, 2, 3)) << "local placement kept";
    ASSERT_TRUE(spawner.spawnedComponent);
    // Given a component, Instantiate copies its whole node and returns the matching component. No
    // parent was passed, so (1, 2, 3) is also the world position.
    EXPECT_EQ(spawner.spawnedComponent->Node().Position(), engine::Vec3(1, 2, 3));
    EXPECT_FALSE(prototypeRef) << "destroyed at the end of the frame";
    EXPECT_EQ(spawner.GetComponent<Spawner>(), &spawner);
    EXPECT_NE(spawner.GetComponentInChildren<Spawner>(), nullptr);
}

TEST_F(ComponentTest, ShortcutsOfAComponentInNoSceneDoNothing) {
    // Built directly and not by a scene, so the shortcuts have no clock or scene to reach and
    // answer with zeros and empty references.
    engine::SceneNode prototype("prototype");
    Spawner& unplaced = prototype.AddComponent<Spawner>();
    EXPECT_EQ(unplaced.DeltaTime(), 0.0f);
    EXPECT_EQ(unplaced.GetTime().FrameCount(), 0u);
    EXPECT_FALSE(unplaced.Instantiate(prototype));
    EXPECT_FALSE(unplaced.Instantiate(unplaced));
    unplaced.Destroy(prototype);  // a template is left alone
    EXPECT_EQ(unplaced.GetComponent<Spawner>(), &unplaced);
}

}  // namespace
